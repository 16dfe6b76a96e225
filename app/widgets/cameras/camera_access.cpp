#include "app/widgets/cameras/camera_access.h"

#include "app/main/context/app_context.h"
#include "app/main/hooks/sign_in_state.h"
#include "app/services/cameras/camera_token_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/async/clock.h"

namespace merovin {

namespace {

std::shared_ptr<CameraAccess>& testAccess()
{
    static std::shared_ptr<CameraAccess> access;
    return access;
}

} // namespace

CameraAccess CameraAccess::of(const QWidget* widget)
{
    if (testAccess()) {
        return *testAccess();
    }
    CameraAccess access;
    access.clock = &Clock::instance();
    AppContext* context = AppContext::of(widget);
    if (context == nullptr || !context->clients) {
        return access;
    }
    if (context->clock != nullptr) {
        access.clock = context->clock;
    }
    access.http = &context->clients->http();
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
