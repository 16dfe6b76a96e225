#pragma once

#include "platform/errors/error.h"
#include "platform/json/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace merovin {

// Raised when an answer entry of the team endpoints holds a field of the wrong type.
class TeamRecordError : public Error {
public:
    explicit TeamRecordError(const std::string& message) : Error({"team", "type-error"}, message) {}
};

// One team member of the account.
struct SubAccount {
    QString id;
    QString email;
    QString displayName;
    QStringList permissions;
    bool isActive = true;
    std::optional<QString> photoURL;

    static SubAccount fromJson(const Json& entry);
};

// One invitation to the team.
struct TeamInvitation {
    QString id;
    QString email;
    QString displayName;
    QString status;

    static TeamInvitation fromJson(const Json& entry);
};

// A location a member may be invited to work at.
struct TeamLocationChoice {
    QString id;
    QString name;
};

// The trimmed name when not empty, else the e-mail's part before "@", else the e-mail.
QString teamDisplayName(const QString& displayName, const QString& email);

// The object entries of `list` in the answer; throws TeamRecordError for a field of the wrong type.
std::vector<SubAccount> subAccountsOf(const Json& answer);
// Pending ones only (a missing status is pending).
std::vector<TeamInvitation> pendingInvitationsOf(const Json& answer);
// Entries without an id are dropped; a blank name reads as the id.
std::vector<TeamLocationChoice> locationChoicesOf(const Json& answer);

// The invitation body, keys in the order the server reads them.
Json invitationBody(const QString& email, const QString& displayName, const QStringList& permissions,
                    const std::optional<QString>& role, const QStringList& locationIds,
                    const std::optional<QString>& primaryLocationId);

} // namespace merovin
