#pragma once

#include "app/models/terminal.h"
#include "app/services/auth/authed_http.h"
#include "app/services/terminals/terminal_answers.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <vector>

namespace merovin {

class CloudClients;

// The client of the terminal API (<web app>/api/terminals, /api/door/open): registers, edits and removes
// door terminals, reads the controllers' live state and the unclaimed ones, and asks a controller to open a
// door. Each request carries Content-Type, the bearer ID token and, except in a staff login, the acting
// account, and ends after 15 s. A door open carries an Idempotency-Key of its own, so a request the transport
// sends again unlocks the door once. A refused call throws TerminalApiException (401 before sending when nobody is
// signed in); transport failures pass through. Virtual so that screens can be given another one. UI thread.
class TerminalService {
public:
    static constexpr qint64 kTimeoutMs = 15'000;
    // How long an open command asks the controller to release the door.
    static constexpr int kOpenSeconds = 5;

    // Requests go through `api`, a collaborator client (its account is the X-Merovin-Account sent).
    explicit TerminalService(AuthedHttp api);
    virtual ~TerminalService() = default;

    // The signed-in person's client: the acting account of this session (none in a staff login).
    static std::shared_ptr<TerminalService> forSession(const std::shared_ptr<CloudClients>& clients);

    virtual QCoro::Task<> create(TerminalKind kind, QString serialNumber, QString locationId, QString label,
                                 qint64 doorNumber);
    virtual QCoro::Task<> update(QString terminalId, QString label, QString locationId);
    virtual QCoro::Task<> remove(QString terminalId);
    virtual QCoro::Task<ControllerStatuses> controllerStatus();
    virtual QCoro::Task<std::vector<DiscoveredDevice>> discovered();
    virtual QCoro::Task<> openDoor(QString locationId, QString serialNumber, qint64 doorId);

    // The bodies as sent, keys in order.
    static Json createBody(TerminalKind kind, const QString& serialNumber, const QString& locationId,
                           const QString& label, qint64 doorNumber);
    static Json openDoorBody(const QString& locationId, const QString& serialNumber, qint64 doorId);

protected:
    TerminalService() = default;

private:
    QCoro::Task<Json> call(QByteArray method, QStringList segments, std::optional<Json> body,
                           QByteArray idempotencyKey = {});

    std::optional<AuthedHttp> api_;
};

} // namespace merovin
