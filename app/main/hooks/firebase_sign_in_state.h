#pragma once

#include "app/main/hooks/sign_in_state.h"

namespace merovin {

// The signed-in state straight from the identity client, until the user-data holder is in the program:
// the user data counts as loaded with the `users` document read once per load (3 s limit).
class FirebaseSignInState final : public SignInState {
    Q_OBJECT
public:
    explicit FirebaseSignInState(QObject* parent = nullptr);

    bool signedIn() const override;
    QString userId() const override;
    std::optional<QString> displayName() const override;
    std::optional<QString> email() const override;
    SessionKind sessionKind() const override { return SessionKind::owner; }
    std::optional<QString> effectiveAccountId() const override;
    std::optional<QString> accountName() const override { return std::nullopt; }
    std::optional<Json> userDocument() const override { return document_; }
    bool hasMembershipPermission(const QString&) const override { return true; }
    bool isLoading() const override { return loading_; }
    bool hasStartedLoading() const override { return started_; }
    std::optional<QString> loadError() const override { return std::nullopt; }
    void loadUserData() override;
    void clear() override;
    QCoro::Task<bool> needsOnboarding() override;
    QCoro::Task<std::optional<QString>> resolveActingAccountId() override;
    QCoro::Task<> signOut() override;
    QCoro::Task<> refreshIdToken() override;

    static constexpr qint64 kUserDocumentLimitMs = 3000;

private:
    QCoro::Task<std::optional<Json>> readUserDocument();
    QCoro::Task<> load();

    std::optional<Json> document_;
    bool loading_ = false;
    bool started_ = false;
};

} // namespace merovin
