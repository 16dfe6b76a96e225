/*
 * Keeps pass updates in the document client's outbox and sends them to the pass API from there.
 * `enqueue` packs account and body into one JSON text and stores it; the outbox later hands that
 * text to the sender registered in the constructor, which ends in `deliver`. `deliver` unpacks it,
 * looks up a client for the account, turns an older step-style body into a whole count and sends
 * the patch. Its answer decides what becomes of the stored text: delivered, later or refused. The
 * deliveries of one relay share a set of payloads whose failure was already logged.
 */
#include "app/services/scan/pass_update_relay.h"

#include "app/log/log_categories.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"
#include "platform/sqlite/sqlite_database.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <memory>
#include <set>

namespace merovin {

namespace {

using firestore::RelayDelivery;

// Worth sending again: the server was busy or failing, or the credentials are being renewed.
bool isTransient(int status)
{
    // A 503 or 429 keeps the update stored for another attempt, while a 400 or 404 makes `deliver`
    // refuse it.
    return status == 401 || status == 408 || status == 429 || status >= 500;
}

std::string payloadOf(const QString& accountId, const Json& body)
{
    // The account travels inside the text because `deliver` gets nothing else to find a client by.
    // It reads the same two keys back, so a renamed key would strand what is already stored.
    // Example: {"account":"a1","body":{"id":"p7","isValid":false}}.
    return Json{{"account", accountId.toStdString()}, {"body", body}}.dump();
}

// The name an update goes by in the log: a use-up of the pass, else an arrival.
QString updateName(const Json& body)
{
    // Goes by the presence of the key, not its value.
    return body.contains("isValid") ? QStringLiteral("Invalidate-on-scan") : QStringLiteral("Arrival increment");
}

// The failure line of an attempt, once per update and run (the outbox tries again every few seconds).
void logFailure(std::set<std::string>& reported, const std::string& payload, const QString& line)
{
    // The key is the whole payload, so a later attempt that fails in another way, say a 503 after
    // a network error, adds no second error line.
    if (reported.insert(payload).second) {
        qCWarning(lcError).noquote() << line;
    }
}

QCoro::Task<> flushOutboxOf(QPointer<firestore::Firestore> db)
{
    // The pointer is checked when the task runs, since the store may be gone by then.
    if (db) {
        co_await db->flushOutbox();
    }
}

// An older version queued arrivals as a step to add on the server; the API takes the whole count, raised
// from the pass as the server holds it now. None when the pass is gone or counts time only.
QCoro::Task<std::optional<Json>> countedBodyOf(Json body, QPointer<firestore::Firestore> db)
{
    // A body in the current form already holds its final value and goes out unchanged.
    if (!body.contains("customFieldIncrements")) {
        co_return body;
    }
    const QString passId = QString::fromStdString(jsonString(body, "id", std::string()));
    if (!db || passId.isEmpty()) {
        // `deliver` catches this and answers later, so the arrival stays stored.
        throw Error({"scan", "no-client"}, "no document store for an older arrival");
    }
    const firestore::DocumentReference ref = db->doc("passes/" + passId.toStdString());
    QCoro::Task<firestore::DocumentSnapshot> reading = ref.get(firestore::Source::server);
    const firestore::DocumentSnapshot pass = co_await std::move(reading);
    if (!pass.exists()) {
        // `deliver` takes an empty result as nothing left to send and reports the update
        // delivered, which ends it without a request.
        co_return std::nullopt;
    }
    std::optional<Json> counted = CardScanningService::arrivalIncrementBody(pass.data(), passId);
    co_return counted;
}

// One delivery of a stored update.
QCoro::Task<RelayDelivery> deliver(std::string payload, PassUpdateRelay::ClientSource clients,
                                   QPointer<firestore::Firestore> db, std::shared_ptr<std::set<std::string>> reported)
{
    const std::optional<Json> stored = parseJson(payload);
    // A text that can't be read now won't be readable on a later attempt either, so it is refused
    // instead of being kept forever.
    if (!stored || !stored->is_object() || !stored->contains("body") || !(*stored)["body"].is_object()) {
        qCWarning(lcError).noquote() << "an unreadable pass update was dropped";
        co_return RelayDelivery::refused;
    }
    const QString account = QString::fromStdString(jsonString(*stored, "account", std::string()));
    const Json queued = (*stored)["body"];
    const QString passId = QString::fromStdString(jsonString(queued, "id", std::string()));
    const QString name = updateName(queued);
    // Asked again at each attempt, so a session that starts between two attempts is picked up by
    // the next one.
    const std::optional<AuthedHttp> client = clients ? clients(account) : std::nullopt;
    if (!client) {
        co_return RelayDelivery::later; // waits for a session of its account
    }
    try {
        // Inside the try, so a failed read of the pass postpones the update like a failed request
        // does.
        QCoro::Task<std::optional<Json>> counting = countedBodyOf(queued, db);
        const std::optional<Json> body = co_await std::move(counting);
        if (!body) {
            qCDebug(lcScan).noquote() << "An older arrival of" << passId << "needs no sending";
            co_return RelayDelivery::delivered;
        }
        QCoro::Task<HttpResponse> patching = CardScanningService::sendPassPatch(*body, client);
        const HttpResponse response = co_await std::move(patching);
        if (response.isSuccess()) {
            qCDebug(lcScan).noquote() << "Pass update delivered for" << passId;
            co_return RelayDelivery::delivered;
        }
        logFailure(*reported, payload,
                   QStringLiteral("%1 failed for %2: HTTP %3 %4")
                       .arg(name, passId)
                       .arg(response.status)
                       .arg(CardScanningService::bodyHead(response.body)));
        if (isTransient(response.status)) {
            qCDebug(lcScan).noquote() << "Pass update for" << passId << "waits: HTTP" << response.status;
            co_return RelayDelivery::later;
        }
        qCWarning(lcError).noquote() << QStringLiteral("Pass update for %1 refused and dropped").arg(passId);
        co_return RelayDelivery::refused;
    } catch (const std::exception&) {
        // A cancelled task passes its cancellation on; it must not be turned into an answer about
        // the update.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        const QString error = exceptionText(std::current_exception());
        logFailure(*reported, payload, QStringLiteral("%1 failed for %2: %3").arg(name, passId, error));
        qCDebug(lcScan).noquote() << "Pass update for" << passId << "waits: " + error;
    }
    // Reached only after a caught exception, as each path through the try block returns or throws.
    co_return RelayDelivery::later;
}

} // namespace

PassUpdateRelay::PassUpdateRelay(firestore::Firestore& db, ClientSource clients, QString legacyFolder)
    : db_(&db), clients_(clients)
{
    // Shared by pointer, so the set outlives a single delivery and remembers across attempts what
    // was logged.
    auto reported = std::make_shared<std::set<std::string>>();
    // The sender holds its own copies and not `this`, so it doesn't depend on the relay's
    // lifetime. `clients` may be moved here because the member was already copied from it.
    db.setRelaySender(kKind, [clients = std::move(clients), store = db_, reported](std::string payload) {
        return deliver(std::move(payload), clients, store, reported);
    });
    // Comes after the sender is registered, so adopted updates enter an outbox that can already
    // deliver them.
    if (!legacyFolder.isEmpty()) {
        adoptLegacyQueue(legacyFolder);
    }
}

void PassUpdateRelay::enqueue(QString accountId, Json body)
{
    if (!db_) {
        return;
    }
    // This check affects the log alone: the update is stored below in either case.
    if (!clients_ || !clients_(accountId)) {
        const QString passId = QString::fromStdString(jsonString(body, "id", std::string()));
        qCWarning(lcError).noquote()
            << QStringLiteral("%1 skipped for %2: no credentials in this session").arg(updateName(body), passId);
        qCInfo(lcScan).noquote() << "The update of" << passId << "waits for a session of its account";
    }
    db_->enqueueRelay({kKind, payloadOf(accountId, body)});
}

void PassUpdateRelay::flushSoon()
{
    if (db_) {
        // Runs in the application's scope with a copy of the pointer, so the relay may go away
        // meanwhile.
        TaskScope::application().start([db = db_] { return flushOutboxOf(db); });
    }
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
            // The inner block closes the statement and the database before their files are removed
            // below.
            SqliteDatabase legacy(file);
            // Reading by `seq` keeps the older order in the outbox. Columns 1 and 2 are carried
            // over; the key is not.
            auto select = legacy.prepare("SELECT key, account, body FROM pass_updates ORDER BY seq");
            while (select.step()) {
                const std::optional<Json> body = parseJson(select.columnText(2));
                if (body && body->is_object()) {
                    db_->enqueueRelay({kKind, payloadOf(QString::fromStdString(select.columnText(1)), *body)});
                    ++moved;
                }
            }
        }
        // Reached only when the whole table was read; an exception above leaves the files in
        // place. The suffixes cover the database itself and the side files SQLite may keep next to
        // it.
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
