#pragma once

#include "app/providers/session_kind.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace merovin {

class AccountSource;
class AuthedHttp;

// What the root view, the router and the shell read of the signed-in person: the sign-in itself, the
// loaded user data and the acting account. `changed` follows every change of the user data;
// `authStateChanged` a sign-in or sign-out. Lives for the whole run.
class SignInState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool signedIn() const = 0;
    virtual QString userId() const = 0;
    virtual std::optional<QString> displayName() const = 0;
    virtual std::optional<QString> email() const = 0;

    virtual SessionKind sessionKind() const = 0;
    // The account worked on; none before the user data is loaded.
    virtual std::optional<QString> effectiveAccountId() const = 0;
    // The name of the account worked on: a collaborator's acting account as its membership names it, else
    // the own company name.
    virtual std::optional<QString> accountName() const = 0;
    virtual std::optional<Json> userDocument() const = 0;
    // The role test; everything is granted outside a collaborator session.
    virtual bool hasMembershipPermission(const QString& permission) const = 0;
    // The session as the record stores read it; none when the user data is not in the program.
    virtual AccountSource* accountSource() const { return nullptr; }
    // The app REST client of the session; none while it has no credentials.
    virtual std::optional<AuthedHttp> authedHttp() const;

    virtual bool isLoading() const = 0;
    virtual bool hasStartedLoading() const = 0;
    virtual std::optional<QString> loadError() const = 0;
    virtual void loadUserData() = 0;
    // A load unless one for the signed-in person ran or runs.
    virtual void loadUserDataUnlessStarted() { loadUserData(); }
    virtual void clear() = 0;

    // Whether the signed-in person still has to onboard (reads the `users` document with its own limit).
    virtual QCoro::Task<bool> needsOnboarding() = 0;
    // The acting account once the user data is there (waits a bounded time).
    virtual QCoro::Task<std::optional<QString>> resolveActingAccountId() = 0;
    virtual QCoro::Task<> signOut() = 0;
    virtual QCoro::Task<> refreshIdToken() = 0;

signals:
    void changed();
    void authStateChanged();
};

} // namespace merovin
