#include "app/services/scan/pass_update_relay.h"

#include "app/log/log_categories.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"
#include "platform/sqlite/sqlite_database.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace merovin {

namespace {

using firestore::RelayDelivery;

// Worth sending again: the server was busy or failing, or the credentials are being renewed.
bool isTransient(int status)
{
    return status == 401 || status == 408 || status == 429 || status >= 500;
}

std::string payloadOf(const QString& key, const QString& accountId, const Json& body)
{
    return Json{{"key", key.toStdString()}, {"account", accountId.toStdString()}, {"body", body}}.dump();
}

QCoro::Task<> flushOutboxOf(QPointer<firestore::Firestore> db)
{
    if (db) {
        co_await db->flushOutbox();
    }
}

} // namespace

PassUpdateRelay::PassUpdateRelay(firestore::Firestore& db, ClientSource clients, QString legacyFolder) : db_(&db)
{
    db.setRelaySender(
        kKind, [clients = std::move(clients)](std::string payload) { return deliver(std::move(payload), clients); });
    if (!legacyFolder.isEmpty()) {
        adoptLegacyQueue(legacyFolder);
    }
}

void PassUpdateRelay::enqueue(QString accountId, Json body)
{
    if (!db_) {
        return;
    }
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_->enqueueRelay({kKind, payloadOf(key, accountId, body)});
}

void PassUpdateRelay::flushSoon()
{
    if (db_) {
        TaskScope::application().start([db = db_] { return flushOutboxOf(db); });
    }
}

QCoro::Task<RelayDelivery> PassUpdateRelay::deliver(std::string payload, ClientSource clients)
{
    const std::optional<Json> stored = parseJson(payload);
    if (!stored || !stored->is_object() || !stored->contains("body") || !(*stored)["body"].is_object()) {
        qCWarning(lcError).noquote() << "an unreadable pass update was dropped";
        co_return RelayDelivery::refused;
    }
    const QString key = QString::fromStdString(jsonString(*stored, "key", std::string()));
    const QString account = QString::fromStdString(jsonString(*stored, "account", std::string()));
    const Json body = (*stored)["body"];
    const QString passId = QString::fromStdString(jsonString(body, "id", std::string()));
    const std::optional<AuthedHttp> client = clients ? clients(account) : std::nullopt;
    if (!client) {
        co_return RelayDelivery::later; // waits for a session of its account
    }
    try {
        std::optional<QString> idempotencyKey;
        if (!key.isEmpty()) {
            idempotencyKey = key;
        }
        QCoro::Task<HttpResponse> patching =
            CardScanningService::sendPassPatch(body, client, std::nullopt, idempotencyKey);
        const HttpResponse response = co_await std::move(patching);
        if (response.isSuccess()) {
            qCDebug(lcScan).noquote() << "Pass update delivered for" << passId;
            co_return RelayDelivery::delivered;
        }
        if (isTransient(response.status)) {
            qCDebug(lcScan).noquote() << "Pass update for" << passId << "waits: HTTP" << response.status;
            co_return RelayDelivery::later;
        }
        qCWarning(lcError).noquote() << QStringLiteral("Pass update for %1 refused and dropped: HTTP %2 %3")
                                            .arg(passId)
                                            .arg(response.status)
                                            .arg(CardScanningService::bodyHead(response.body));
        co_return RelayDelivery::refused;
    } catch (const std::exception&) {
        qCDebug(lcScan).noquote() << "Pass update for" << passId << "waits: " + exceptionText(std::current_exception());
    }
    co_return RelayDelivery::later;
}

void PassUpdateRelay::adoptLegacyQueue(const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("pass_updates.sqlite"));
    if (!QFile::exists(file)) {
        return;
    }
    int moved = 0;
    try {
        {
            SqliteDatabase legacy(file);
            auto select = legacy.prepare("SELECT key, account, body FROM pass_updates ORDER BY seq");
            while (select.step()) {
                const std::optional<Json> body = parseJson(select.columnText(2));
                if (body && body->is_object()) {
                    db_->enqueueRelay({kKind, payloadOf(QString::fromStdString(select.columnText(0)),
                                                        QString::fromStdString(select.columnText(1)), *body)});
                    ++moved;
                }
            }
        }
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            QFile::remove(file + QLatin1String(suffix));
        }
    } catch (const std::exception& error) {
        qCWarning(lcError).noquote() << "the older queue of pass updates could not be read:" << error.what();
        return;
    }
    if (moved > 0) {
        qCInfo(lcScan).noquote() << moved << "waiting pass updates moved into the outbox";
    }
}

} // namespace merovin
