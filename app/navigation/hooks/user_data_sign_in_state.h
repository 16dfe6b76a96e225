#pragma once

#include "app/navigation/hooks/sign_in_state.h"

#include <QPointer>
#include <memory>

namespace merovin::auth {
class FirebaseAuth;
}
namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AppContext;
class CloudClients;
class UserDataAccountSource;
class UserDataProvider;

// The signed-in state of the program over the user-data holder (owned) and the identity client: the
// sign-in comes from the client, everything loaded from the holder. The onboarding check reads users/<uid>
// itself with a 3 s limit and never fails. Without clients (Firebase not initialised) nobody is signed in.
class UserDataSignInState final : public SignInState {
    Q_OBJECT
public:
    UserDataSignInState(UserDataProvider* provider, auth::FirebaseAuth* auth, firestore::Firestore* db,
                        QObject* parent = nullptr);
    // Over the given clients' Firebase app.
    static UserDataSignInState* over(std::shared_ptr<CloudClients> clients);

    UserDataProvider* provider() const { return provider_; }

    bool signedIn() const override;
    QString userId() const override;
    std::optional<QString> displayName() const override;
    std::optional<QString> email() const override;
    SessionKind sessionKind() const override;
    std::optional<QString> effectiveAccountId() const override;
    std::optional<QString> accountName() const override;
    std::optional<Json> userDocument() const override;
    bool hasMembershipPermission(const QString& permission) const override;
    AccountSource* accountSource() const override;
    std::optional<AuthedHttp> authedHttp() const override;
    bool isLoading() const override;
    bool hasStartedLoading() const override;
    std::optional<QString> loadError() const override;
    void loadUserData() override;
    void loadUserDataUnlessStarted() override;
    void clear() override;
    QCoro::Task<bool> needsOnboarding() override;
    QCoro::Task<std::optional<QString>> resolveActingAccountId() override;
    QCoro::Task<> signOut() override;
    QCoro::Task<> refreshIdToken() override;

    static constexpr qint64 kUserDocumentLimitMs = 3000;

private:
    UserDataProvider* provider_;
    QPointer<auth::FirebaseAuth> auth_;
    QPointer<firestore::Firestore> db_;
    UserDataAccountSource* account_;
};

// The run's user-data holder: the one under the sign-in state, else one declared as the "UserDataProvider"
// holder itself (as tests do); null without either.
UserDataProvider* userDataProviderOf(AppContext* context);

} // namespace merovin
