/*
 * Turns the macros of merovin_deployment.h into one constant settings object, which the endpoint
 * and option resolvers read. A changed value needs a rebuild, since nothing here looks at the
 * environment. An empty project id makes isDeployment() false, and the resolvers then choose the
 * sandbox.
 */
#include "app/config/deployment_settings.h"

#include "merovin_deployment.h"

namespace merovin {

const DeploymentSettings& DeploymentSettings::build()
{
    // Built once, on the first call, and kept until exit, so callers may hold the reference.
    // QStringLiteral needs each text macro to be a string literal, "" for an unset one. The
    // initialisers have to follow the member order of the struct, so a new member goes at the same
    // place in both. The two flags are true for exactly 1; any other number gives false.
    static const DeploymentSettings settings{
        .backendHost = QStringLiteral(MEROVIN_DEPLOYMENT_BACKEND_HOST),
        .webHost = QStringLiteral(MEROVIN_DEPLOYMENT_WEB_HOST),
        .passApiHost = QStringLiteral(MEROVIN_DEPLOYMENT_PASS_API_HOST),
        .passPageHost = QStringLiteral(MEROVIN_DEPLOYMENT_PASS_PAGE_HOST),
        .passHost = QStringLiteral(MEROVIN_DEPLOYMENT_PASS_HOST),
        .projectId = QStringLiteral(MEROVIN_DEPLOYMENT_PROJECT_ID),
        .apiKey = QStringLiteral(MEROVIN_DEPLOYMENT_API_KEY),
        .storageBucket = QStringLiteral(MEROVIN_DEPLOYMENT_STORAGE_BUCKET),
        .searchApplicationId = QStringLiteral(MEROVIN_DEPLOYMENT_SEARCH_APPLICATION_ID),
        .searchApiKey = QStringLiteral(MEROVIN_DEPLOYMENT_SEARCH_API_KEY),
        .googleClientId = QStringLiteral(MEROVIN_DEPLOYMENT_GOOGLE_CLIENT_ID),
        .googleClientSecret = QStringLiteral(MEROVIN_DEPLOYMENT_GOOGLE_CLIENT_SECRET),
        .appleClientId = QStringLiteral(MEROVIN_DEPLOYMENT_APPLE_CLIENT_ID),
        .readerKek = QStringLiteral(MEROVIN_DEPLOYMENT_READER_KEK),
        .readerIv = QStringLiteral(MEROVIN_DEPLOYMENT_READER_IV),
        .samplePassTypeId = QStringLiteral(MEROVIN_DEPLOYMENT_SAMPLE_PASS_TYPE_ID),
        .website = QStringLiteral(MEROVIN_DEPLOYMENT_WEBSITE),
        .enrollHost = QStringLiteral(MEROVIN_DEPLOYMENT_ENROLL_HOST),
        .geocoderHost = QStringLiteral(MEROVIN_DEPLOYMENT_GEOCODER_HOST),
        .whatsAppChatLink = QStringLiteral(MEROVIN_DEPLOYMENT_WHATSAPP_CHAT_LINK),
        .cameraTrustsStandIn = MEROVIN_CAMERA_TRUSTS_STAND_IN == 1,
        .cameraCaConfigured = MEROVIN_DEPLOYMENT_CAMERA_CA == 1,
    };
    return settings;
}

} // namespace merovin
