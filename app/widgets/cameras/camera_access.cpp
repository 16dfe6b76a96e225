#include "app/widgets/cameras/camera_access.h"

#include "app/main/context/app_context.h"
#include "app/main/hooks/sign_in_state.h"
#include "app/services/cameras/camera_token_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/async/clock.h"
#include "platform/http/http_client.h"

namespace merovin {

namespace {

std::shared_ptr<CameraAccess>& testAccess()
{
    static std::shared_ptr<CameraAccess> access;
    return access;
}

HttpClient& fallbackHttp()
{
    static HttpClient client;
    return client;
}

} // namespace

CameraAccess CameraAccess::of(const QWidget* widget)
{
    if (testAccess()) {
        return *testAccess();
    }
    CameraAccess access;
    access.clock = &Clock::instance();
    access.http = &fallbackHttp();
    AppContext* context = AppContext::of(widget);
    if (context == nullptr) {
        return access;
    }
    if (context->clock != nullptr) {
        access.clock = context->clock;
    }
    if (context->clients) {
        access.http = &context->clients->http();
    }
    if (SignInState* signIn = context->signIn()) {
        if (const std::optional<AuthedHttp> http = signIn->authedHttp()) {
            access.tokens = CameraTokenService::forSession(*http);
        }
    }
    return access;
}

void CameraAccess::setForTesting(std::shared_ptr<CameraAccess> access)
{
    testAccess() = std::move(access);
}

} // namespace merovin
