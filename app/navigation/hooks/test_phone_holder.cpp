/*
 * Builds the run's test-phone holder and its request client, and wires both to the signed-in user.
 * Requests fetch credentials through the context's sign-in state, and the account data arrives
 * through the provider's change signal.
 */
#include "app/navigation/hooks/test_phone_holder.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/providers/user_data_provider.h"
#include "app/services/messaging/test_phone_api.h"

#include <QPointer>

namespace merovin {

QObject* makeTestPhoneHolder(AppContext& owner)
{
    QPointer<AppContext> app(&owner);
    // Looks up the sign-in state on each call, so credentials are not frozen at construction; a
    // destroyed context gives none.
    auto* api = new TestPhoneApi([app]() -> std::optional<AuthedHttp> {
        SignInState* user = app ? app->signIn() : nullptr;
        return user ? user->authedHttp() : std::nullopt;
    });
    auto* holder = new TestPhonesHolder(api, &owner);
    api->setParent(holder);
    if (auto* state = qobject_cast<UserDataSignInState*>(owner.signIn())) {
        QPointer<UserDataProvider> provider(state->provider());
        const auto adopt = [api, provider] {
            if (provider && provider->accountData()) {
                api->adoptAccountData(*provider->accountData());
            }
        };
        if (provider) {
            // With the client as receiver, Qt ends the connection when the client is destroyed.
            QObject::connect(provider, &UserDataProvider::changed, api, adopt);
        }
        // Data loaded before the connection was made would otherwise wait for the next change.
        adopt();
    }
    return holder;
}

TestPhonesHolder* testPhonesOf(AppContext* context)
{
    return context ? qobject_cast<TestPhonesHolder*>(context->holder(QStringLiteral("TestPhonesHolder"))) : nullptr;
}

} // namespace merovin
