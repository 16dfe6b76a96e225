/*
 * Gives the base answer of no REST client until a subclass overrides it.
 */
#include "app/navigation/hooks/sign_in_state.h"

#include "app/services/auth/authed_http.h"

namespace merovin {

std::optional<AuthedHttp> SignInState::authedHttp() const
{
    return std::nullopt;
}

} // namespace merovin
