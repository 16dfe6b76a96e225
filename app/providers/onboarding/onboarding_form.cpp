/*
 * Connects the onboarding form to the signed-in person's data: it fetches values to fill in, looks
 * up a company and saves the answers. Each call takes the clients from the user data provider at
 * that moment and passes them on as a shared pointer, so work under way does not need the provider
 * to stay alive. After a save the stored profile goes back to the provider, if it still exists.
 */
#include "app/providers/onboarding/onboarding_form.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/providers/user_data_provider.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/companies/company_lookup.h"
#include "app/services/onboarding/onboarding_gate.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

namespace merovin {

namespace {

QCoro::Task<std::optional<firestore::Map>> readOwnUserDocument(std::shared_ptr<CloudClients> clients)
{
    // No clients, no user and no document all give an empty result; a failed read throws instead.
    const std::optional<auth::AuthUser> user = clients ? clients->currentUser() : std::nullopt;
    if (!user) {
        co_return std::nullopt;
    }
    const firestore::DocumentSnapshot snapshot = co_await clients->firestore().doc("users/" + user->uid).get();
    if (!snapshot.exists()) {
        co_return std::nullopt;
    }
    co_return snapshot.data();
}

QCoro::Task<std::optional<CompanyLookup>> lookupThrough(std::shared_ptr<CloudClients> clients, QString country,
                                                        QString taxId)
{
    if (!clients) {
        co_return std::nullopt;
    }
    // Taken without an account id, unlike a request made for a chosen account.
    const AuthedHttp api = clients->userApi();
    co_return co_await lookupCompany(api, std::move(country), std::move(taxId));
}

} // namespace

OnboardingForm::OnboardingForm(QPointer<UserDataProvider> provider) : provider_(std::move(provider))
{
}

QCoro::Task<OnboardingPrefill> OnboardingForm::prefill() const
{
    std::shared_ptr<CloudClients> clients = provider_ ? provider_->clients() : nullptr;
    // The clients go into the reading coroutine by value, so it does not depend on this lambda
    // once started.
    return resolveOnboardingPrefill([clients] { return readOwnUserDocument(clients); });
}

QCoro::Task<std::optional<CompanyLookup>> OnboardingForm::lookup(QString country, QString taxId) const
{
    return lookupThrough(provider_ ? provider_->clients() : nullptr, std::move(country), std::move(taxId));
}

QCoro::Task<std::optional<QString>> OnboardingForm::complete(OnboardingAnswers answers,
                                                             const AppLocalizations* texts) const
{
    QPointer<UserDataProvider> provider = provider_;
    std::function<void(firestore::Map)> onSaved;
    if (provider) {
        onSaved = [provider](firestore::Map saved) {
            // Checked again because the provider can be deleted while the save is running; the
            // QPointer is null then.
            if (provider) {
                provider->applySavedProfile(saved);
            }
        };
    }
    std::optional<QString> error;
    try {
        auto completing = [clients = provider ? provider->clients() : nullptr, answers, onSaved] {
            return AuthService::completeOnboarding(clients, answers, onSaved);
        };
        // Runs in the application's scope, not in one belonging to the form, so the save is not
        // bound to the form's lifetime.
        QCoro::Task<> saving = TaskScope::application().run(std::move(completing));
        co_await std::move(saving);
    } catch (const AuthFailure& failure) {
        // This handler stands first to keep the failure's own text; other exceptions get the
        // general one. `texts` is read only after a failure, but must then be non-null and still
        // alive after the wait.
        error = failure.localizedMessage(*texts);
    } catch (const std::exception&) {
        error = texts::somethingWentWrong(*texts);
    }
    // Empty means the answers were saved; otherwise this is the text to show.
    co_return error;
}

} // namespace merovin
