#pragma once

#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

// The acting-account choice kept per person on this desk, and the account globals that the user-data load
// publishes for services without access to UserDataProvider. UI thread only; the globals live for the run.
class ActingAccount {
public:
    // "actingAccountId_" + user id.
    static QString key(const QString& userId);

    // The stored choice; none when absent or when the preferences store fails.
    static QCoro::Task<std::optional<QString>> savedChoice(QString userId);
    // Stores the choice; a failing store is ignored.
    static QCoro::Task<> saveChoice(QString userId, QString accountId);

    // The account globals.
    static std::optional<QString> headerAccountId;
    static std::optional<QString> effectiveAccountId;
    static bool isCollaborator;
    static std::optional<AuthedHttp> sessionHttp;
};

} // namespace merovin
