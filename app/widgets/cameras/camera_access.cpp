#include "app/widgets/cameras/camera_access.h"

#include "app/main/context/app_context.h"
#include "app/main/hooks/sign_in_state.h"

namespace merovin {

namespace {

std::shared_ptr<CameraSession>& testAccess()
{
    static std::shared_ptr<CameraSession> access;
    return access;
}

} // namespace

CameraSession CameraAccess::of(const QWidget* widget)
{
    if (testAccess()) {
        return *testAccess();
    }
    AppContext* context = AppContext::of(widget);
    if (context == nullptr) {
        return CameraSession::of(nullptr, nullptr, nullptr);
    }
    std::optional<AuthedHttp> api;
    if (SignInState* signIn = context->signIn()) {
        api = signIn->authedHttp();
    }
    return CameraSession::of(context->clients, api ? &*api : nullptr, context->clock);
}

void CameraAccess::setForTesting(std::shared_ptr<CameraSession> access)
{
    testAccess() = std::move(access);
}

} // namespace merovin
