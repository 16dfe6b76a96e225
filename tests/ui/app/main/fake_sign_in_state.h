/*
 * Stands in for the sign-in state with plain public fields that the overrides return, so a test
 * sets a field and the code under test reads it on its next call. Setting a field emits nothing;
 * only signIn() and signOut() send signals.
 */
#pragma once

#include "app/navigation/hooks/sign_in_state.h"
#include "platform/json/json.h"

namespace merovin::test {

// A signed-in state the test sets by hand (no user data, so the record stores stay unbound).
class FakeSignInState final : public SignInState {
public:
    bool isSignedIn = false;
    bool onboarding = false;
    bool loading = false;
    bool started = true;
    std::optional<QString> error;
    std::optional<Json> document;
    // Together with signOuts, this lets a test check how often the code under test asked for a
    // load or a sign-out.
    int loads = 0;
    int signOuts = 0;

    bool signedIn() const override { return isSignedIn; }
    // The identity is fixed and does not depend on isSignedIn, so it stays "u1" after a sign-out
    // too.
    QString userId() const override { return QStringLiteral("u1"); }
    std::optional<QString> displayName() const override { return QStringLiteral("Ana Li"); }
    std::optional<QString> email() const override { return QStringLiteral("ana@acme.test"); }
    SessionKind sessionKind() const override { return SessionKind::owner; }
    std::optional<QString> effectiveAccountId() const override { return QStringLiteral("u1"); }
    std::optional<QString> accountName() const override { return std::nullopt; }
    std::optional<Json> userDocument() const override { return document; }
    bool hasMembershipPermission(const QString&) const override { return true; }
    bool isLoading() const override { return loading; }
    bool hasStartedLoading() const override { return started; }
    std::optional<QString> loadError() const override { return error; }
    // Only counts the call; loading, started and document stay as the test left them.
    void loadUserData() override { ++loads; }
    void clear() override {}
    QCoro::Task<bool> needsOnboarding() override { co_return onboarding; }
    QCoro::Task<std::optional<QString>> resolveActingAccountId() override { co_return QStringLiteral("u1"); }
    QCoro::Task<> signOut() override
    {
        ++signOuts;
        isSignedIn = false;
        // Unlike signIn(), this does not emit changed().
        emit authStateChanged();
        co_return;
    }
    QCoro::Task<> refreshIdToken() override { co_return; }

    // Passing false signs out without raising signOuts, and listeners get both signals.
    void signIn(bool value)
    {
        isSignedIn = value;
        emit authStateChanged();
        emit changed();
    }
};

} // namespace merovin::test
