/*
 * Builds a camera session from an app context. The widget overload looks up the context and hands
 * it to the other one, which passes on null for a context or sign-in that is absent.
 */
#include "app/widgets/cameras/camera_access.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"

namespace merovin {

CameraSession CameraAccess::of(const QWidget* widget)
{
    return of(AppContext::of(widget));
}

CameraSession CameraAccess::of(AppContext* context)
{
    if (context == nullptr) {
        return CameraSession::of(nullptr, nullptr, nullptr);
    }
    std::optional<AuthedHttp> api;
    if (SignInState* signIn = context->signIn()) {
        api = signIn->authedHttp();
    }
    return CameraSession::of(context->clients, api ? &*api : nullptr, context->clock);
}

} // namespace merovin
