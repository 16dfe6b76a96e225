/*
 * Joins two sources into one sign-in state: identity comes from the Firebase auth client, and
 * everything loaded comes from the user-data provider. Most calls pass straight through to one of
 * the two, and their change signals are forwarded as this object's own. The onboarding check uses
 * both: it lets the provider's load settle, takes the document from there if it is held, and
 * otherwise reads Firestore. The auth client and the database may be null or go away during the
 * run, so they are tested before use, while the provider must exist from construction on.
 */
#include "app/navigation/hooks/user_data_sign_in_state.h"

#include "app/log/log_categories.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/router/onboarding_rule.h"
#include "app/providers/user_data_account_source.h"
#include "app/providers/user_data_provider.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <QDebug>

namespace merovin {

namespace {

// Turns the client's empty string for an absent name or address into none, so callers test for one
// kind of missing value.
std::optional<QString> nonEmpty(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(text);
}

// Checks the user's main provider first and then the linked ones, so a password account that has
// also linked Google counts as an OAuth sign-in.
bool viaGoogleOrApple(const auth::AuthUser& user)
{
    const auto oauth = [](const std::string& id) { return id == "google.com" || id == "apple.com"; };
    if (oauth(user.providerId)) {
        return true;
    }
    for (const std::string& id : user.linkedProviderIds) {
        if (oauth(id)) {
            return true;
        }
    }
    return false;
}

// The texts and flags of a document for the account tile; the API key stays out.
// The texts, flags and maps of them (a business address) of a document; keys and secrets left out.
Json plainFields(const firestore::Map& document)
{
    Json fields = Json::object();
    for (const auto& [key, value] : document) {
        // The recursion applies this skip at every depth, so a nested map loses these keys too. A
        // new secret field has to be added here, or its text would reach the readers of
        // userDocument.
        if (key == "apiKey" || key == "privateKey" || key == "smartTap") {
            continue;
        }
        if (value.isString()) {
            fields[key] = value.asString();
        } else if (value.isBoolean()) {
            fields[key] = value.asBool();
        } else if (value.isMap()) {
            // Values of other kinds, such as numbers and arrays, match no branch and leave no key
            // behind. A nested map whose fields are all dropped still appears, as an empty object.
            fields[key] = plainFields(value.asMap());
        }
    }
    return fields;
}

} // namespace

// Takes ownership of the provider by becoming its parent, so the provider must not be null or be
// deleted elsewhere. A null auth client is accepted: nobody is then signed in and authStateChanged
// is not forwarded.
UserDataSignInState::UserDataSignInState(UserDataProvider* provider, auth::FirebaseAuth* auth, firestore::Firestore* db,
                                         QObject* parent)
    : SignInState(parent), provider_(provider), auth_(auth), db_(db),
      account_(new UserDataAccountSource(provider, this))
{
    provider_->setParent(this);
    connect(provider_, &UserDataProvider::changed, this, &SignInState::changed);
    if (auth != nullptr) {
        connect(auth, &auth::FirebaseAuth::authStateChanged, this, &SignInState::authStateChanged);
    }
}

// The result has no parent, so the caller must give it one or delete it. Missing or uninitialized
// clients still yield a working object, with a provider but no auth client or database.
UserDataSignInState* UserDataSignInState::over(std::shared_ptr<CloudClients> clients)
{
    const bool initialized = clients && clients->isInitialized();
    // Both pointers are taken before the shared pointer is moved into the provider, because
    // clients is null after the move.
    auth::FirebaseAuth* auth = initialized ? &clients->auth() : nullptr;
    firestore::Firestore* db = initialized ? &clients->firestore() : nullptr;
    return new UserDataSignInState(new UserDataProvider(std::move(clients)), auth, db);
}

bool UserDataSignInState::signedIn() const
{
    return auth_ && auth_->currentUser().has_value();
}

QString UserDataSignInState::userId() const
{
    // Signed out gives an empty string rather than none, so callers that need to tell the
    // difference ask signedIn.
    return signedIn() ? QString::fromStdString(auth_->currentUser()->uid) : QString();
}

std::optional<QString> UserDataSignInState::displayName() const
{
    return signedIn() ? nonEmpty(auth_->currentUser()->displayName) : std::nullopt;
}

std::optional<QString> UserDataSignInState::email() const
{
    return signedIn() ? nonEmpty(auth_->currentUser()->email) : std::nullopt;
}

SessionKind UserDataSignInState::sessionKind() const
{
    return provider_->sessionKind();
}

std::optional<QString> UserDataSignInState::effectiveAccountId() const
{
    return provider_->accountWorkedOn();
}

std::optional<QString> UserDataSignInState::accountName() const
{
    // A collaborator works on another account: its name as the memberships know it.
    if (provider_->sessionKind() == SessionKind::collaborator && provider_->actingAccountId()) {
        return provider_->accountName(*provider_->actingAccountId());
    }
    return provider_->actingCompanyName();
}

std::optional<Json> UserDataSignInState::userDocument() const
{
    const auto& data = provider_->userData();
    // Builds a fresh filtered copy on each call, so changes to the returned Json do not reach the
    // provider's document.
    return data ? std::optional<Json>(plainFields(*data)) : std::nullopt;
}

bool UserDataSignInState::hasMembershipPermission(const QString& permission) const
{
    return provider_->hasMembershipPermission(permission);
}

AccountSource* UserDataSignInState::accountSource() const
{
    return account_;
}

std::optional<AuthedHttp> UserDataSignInState::authedHttp() const
{
    return provider_->authedHttp();
}

bool UserDataSignInState::isLoading() const
{
    return provider_->isLoading();
}

bool UserDataSignInState::hasStartedLoading() const
{
    return provider_->loadStarted();
}

std::optional<QString> UserDataSignInState::loadError() const
{
    return provider_->errorMessage();
}

void UserDataSignInState::loadUserData()
{
    // The holder's load, shared by every caller: nothing of this state waits for it.
    TaskScope::application().start([provider = provider_] { return provider->loadUserData(); });
}

void UserDataSignInState::loadUserDataUnlessStarted()
{
    // The check is made with the current user's id, so a load done for a previous person does not
    // stop the one for the next. While signed out it does not hold back the load.
    if (signedIn() && provider_->loadRanOrRunsFor(userId())) {
        return;
    }
    loadUserData();
}

void UserDataSignInState::clear()
{
    provider_->clear();
}

// Collects the inputs for onboardingNeeded and leaves the decision to it. Members are copied to
// locals before the first wait, and nothing after it reads this object's fields. Without a user
// the read stays failed and the creation time 0, which makes the answer false.
QCoro::Task<bool> UserDataSignInState::needsOnboarding()
{
    const std::optional<auth::AuthUser> user = auth_ ? auth_->currentUser() : std::nullopt;
    OnboardingInputs inputs;
    if (user) {
        inputs.signedIn = true;
        inputs.oauthSignIn = viaGoogleOrApple(*user);
        inputs.createdAtMs = user->createdAtMs;
    }
    // The holder reads the same document as it loads: its copy answers once the load settles.
    const QPointer<UserDataProvider> provider(provider_);
    firestore::Firestore* const db = db_;
    std::optional<firestore::Map> held;
    if (user) {
        // Awaited for its timing alone; the account id is discarded. Once it finishes, the
        // provider may hold the user's own document, which saves a second read.
        QCoro::Task<std::optional<QString>> settling = UserDataProvider::resolveActingAccountId(provider);
        co_await std::move(settling);
        held = provider ? provider->ownUserDocument(QString::fromStdString(user->uid)) : std::nullopt;
    }
    if (held) {
        inputs.read = UsersDocumentRead::found;
        const firestore::Value* flag = held->find("needsOnboarding");
        // A flag of another type, such as the text "true", is ignored and leaves documentFlag
        // empty, which the rule reads as no onboarding for a document that was found.
        if (flag != nullptr && flag->isBoolean()) {
            inputs.documentFlag = flag->asBool();
        }
    } else if (user && db) {
        const firestore::DocumentReference document = db->doc("users/" + user->uid);
        try {
            // A timeout or a read error throws past the assignment, so inputs.read keeps its
            // initial failed. That differs from missing: a failed read does not send an older
            // Google or Apple account to onboarding.
            const firestore::DocumentSnapshot snapshot = co_await withTimeout(document.get(), kUserDocumentLimitMs);
            inputs.read = snapshot.exists() ? UsersDocumentRead::found : UsersDocumentRead::missing;
            if (snapshot.exists()) {
                const firestore::Value* flag = snapshot.data().find("needsOnboarding");
                if (flag != nullptr && flag->isBoolean()) {
                    inputs.documentFlag = flag->asBool();
                }
            }
        } catch (const std::exception&) {
            qCDebug(lcRouter).noquote() << "users document not read: " + exceptionText(std::current_exception());
        }
    }
    // Taken after the waits, so the account's age is measured at the moment of the decision.
    inputs.nowMs = Clock::instance().nowMs();
    co_return onboardingNeeded(inputs);
}

QCoro::Task<std::optional<QString>> UserDataSignInState::resolveActingAccountId()
{
    return UserDataProvider::resolveActingAccountId(provider_);
}

// Nothing is awaited, and QCoro tasks start at once, so the work is done by the time the call
// returns. The loaded user data is not cleared by this method itself; clear does that.
QCoro::Task<> UserDataSignInState::signOut()
{
    if (auth_) {
        auth_->signOut();
    }
    if (db_) {
        db_->dropUncachedFields();
    }
    co_return;
}

QCoro::Task<> UserDataSignInState::refreshIdToken()
{
    if (auth_) {
        // An exception raised here passes to whoever awaits the task, unlike in needsOnboarding,
        // which catches its read errors. Without an auth client the task ends quietly.
        co_await auth_->getIdToken(true);
    }
}

UserDataProvider* userDataProviderOf(AppContext* context)
{
    if (context == nullptr) {
        return nullptr;
    }
    // The cast also yields null for a missing or different sign-in state, which leads to the
    // lookup by name.
    if (auto* state = qobject_cast<UserDataSignInState*>(context->signIn())) {
        return state->provider();
    }
    return context->holderAs<UserDataProvider>(QStringLiteral("UserDataProvider"));
}

} // namespace merovin
