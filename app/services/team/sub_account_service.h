#pragma once

#include "app/models/team_records.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// The team endpoints of the app REST API, called with the owner's key. A refused call throws an Error with
// teamErrorText of the answer; every call gives up after 15 s.
class SubAccountService {
public:
    static constexpr qint64 kCallLimitMs = 15'000;

    static QCoro::Task<std::vector<SubAccount>> listSubAccounts(AuthedHttp api);
    static QCoro::Task<std::vector<TeamInvitation>> listInvitations(AuthedHttp api);
    static QCoro::Task<std::vector<TeamLocationChoice>> listLocations(AuthedHttp api);
    static QCoro::Task<> createInvitation(AuthedHttp api, QString email, QString displayName, QStringList permissions,
                                          std::optional<QString> role, QStringList locationIds,
                                          std::optional<QString> primaryLocationId);
    static QCoro::Task<> updateSubAccount(AuthedHttp api, QString userId, QString displayName, bool isActive,
                                          QStringList permissions);
    static QCoro::Task<> deleteSubAccount(AuthedHttp api, QString userId);
    static QCoro::Task<> cancelInvitation(AuthedHttp api, QString invitationId);
};

// The text of a refused call: the answer's `error` (else `message`, only when `error` is missing or null) when
// a non-empty string, else the body text, else `statusText` (the catalogue's text for the status).
QString teamErrorText(const QByteArray& body, const QString& statusText);

} // namespace merovin
