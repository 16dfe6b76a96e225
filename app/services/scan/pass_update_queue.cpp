/*
 * Keeps pass updates in order until the pass API accepts or refuses them, in memory and, given a
 * folder, in an SQLite table read back at the next start. enqueue stores an entry and asks for a
 * flush; flush walks the entries, deliver sends one, and its verdict decides between remove and a
 * scheduled retry. A flush asked for during a run is noted in again_ and follows once that run
 * ends.
 */
#include "app/services/scan/pass_update_queue.h"

#include "app/log/log_categories.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/exception_text.h"
#include "platform/files/owner_only.h"
#include "platform/sqlite/sqlite_database.h"

#include <QDebug>
#include <QDir>
#include <QUuid>

namespace merovin {

namespace {

// Worth sending again: the server was busy or failing, or the credentials are being renewed.
bool isTransient(int status)
{
    return status == 401 || status == 408 || status == 429 || status >= 500;
}

QString passIdOf(const Json& body)
{
    return QString::fromStdString(jsonString(body, "id", std::string()));
}

} // namespace

PassUpdateQueue::PassUpdateQueue(QString folder, ClientSource clients, QObject* parent)
    : QObject(parent), clients_(std::move(clients))
{
    // Without a folder db_ stays null and the queue works in memory alone.
    if (folder.isEmpty()) {
        return;
    }
    const QString file = QDir(folder).filePath(QStringLiteral("pass_updates.sqlite"));
    try {
        // Both calls come before SQLite opens the file, so if either throws, db_ is not set and
        // nothing is written there.
        ensureOwnerOnlyFolder(folder);
        ensureOwnerOnlyFile(file);
        db_ = std::make_unique<SqliteDatabase>(file);
        db_->exec("CREATE TABLE IF NOT EXISTS pass_updates (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "key TEXT NOT NULL, account TEXT NOT NULL, body TEXT NOT NULL)");
        auto select = db_->prepare("SELECT seq, key, account, body FROM pass_updates ORDER BY seq");
        while (select.step()) {
            auto body = parseJson(select.columnText(3));
            // A row whose body is not a JSON object is passed over, so it does not keep the others
            // from loading.
            if (body && body->is_object()) {
                pending_.push_back({select.columnInt(0), QString::fromStdString(select.columnText(1)),
                                    QString::fromStdString(select.columnText(2)), *std::move(body)});
            }
        }
    } catch (const std::exception& error) {
        qCWarning(lcError).noquote() << "the pass update queue keeps its updates in memory this run:" << error.what();
        // Entries already read stay in pending_ and are still sent; only storing and deleting rows
        // stops for this run.
        db_.reset();
    }
    if (!pending_.empty()) {
        flushSoon();
    }
}

PassUpdateQueue::~PassUpdateQueue() = default;

void PassUpdateQueue::enqueue(QString accountId, Json body)
{
    // The key is made once per update and stored with it, so it stays the same through retries and
    // restarts.
    Entry entry{0, QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(accountId), std::move(body)};
    if (db_) {
        try {
            auto insert = db_->prepare("INSERT INTO pass_updates (key, account, body) VALUES (?, ?, ?)");
            insert.bind(1, entry.key);
            insert.bind(2, entry.account);
            insert.bind(3, entry.body.dump());
            insert.step();
            entry.seq = db_->lastInsertRowId();
        } catch (const std::exception& error) {
            qCWarning(lcError).noquote() << "a pass update is kept in memory only:" << error.what();
        }
    }
    if (entry.seq == 0) {
        // An entry without a row gets a negated counter value. Row numbers count up from 1, so the
        // two cannot clash, and remove tells them apart by the sign.
        entry.seq = -nextMemorySeq_++;
    }
    pending_.push_back(std::move(entry));
    flushSoon();
}

void PassUpdateQueue::flushSoon()
{
    if (flushing_) {
        again_ = true;
        return;
    }
    scope_.start([this] { return flush(); }, [this] { emit flushed(); });
}

QCoro::Task<> PassUpdateQueue::flush()
{
    flushing_ = true;
    again_ = false;
    std::size_t index = 0;
    while (index < pending_.size()) {
        // A copy, because enqueue may add to pending_ during the await below and a reference into
        // the vector could then dangle.
        const Entry entry = pending_[index];
        const std::optional<AuthedHttp> client = clients_ ? clients_(entry.account) : std::nullopt;
        if (!client) {
            ++index; // waits for a session of its account
            continue;
        }
        const Delivery delivery = co_await deliver(entry, *client);
        if (delivery == Delivery::retry) {
            // The run stops here so that later updates do not overtake this one; the next run
            // starts again from the front.
            scheduleRetry();
            break;
        }
        // Accepted and refused updates both leave the queue. The index stays put because the next
        // entry slides into its place: with A waiting at 0 and B removed at 1, C is now at 1.
        remove(entry.seq);
    }
    flushing_ = false;
    // Checked after flushing_ is cleared; while it is set, flushSoon would only raise again_ and
    // start nothing.
    if (again_) {
        flushSoon();
    }
}

QCoro::Task<PassUpdateQueue::Delivery> PassUpdateQueue::deliver(Entry entry, AuthedHttp client)
{
    const QString passId = passIdOf(entry.body);
    try {
        const HttpResponse response =
            co_await CardScanningService::sendPassPatch(entry.body, client, std::nullopt, entry.key);
        if (response.isSuccess()) {
            qCDebug(lcScan).noquote() << "Pass update delivered for" << passId;
            co_return Delivery::done;
        }
        if (isTransient(response.status)) {
            qCDebug(lcScan).noquote() << "Pass update for" << passId << "waits: HTTP" << response.status;
            co_return Delivery::retry;
        }
        // Other statuses, such as 404, count as final. Dropping the update keeps it from holding
        // up those queued behind it.
        qCWarning(lcError).noquote() << QStringLiteral("Pass update for %1 refused and dropped: HTTP %2 %3")
                                            .arg(passId)
                                            .arg(response.status)
                                            .arg(CardScanningService::bodyHead(response.body));
        co_return Delivery::refused;
    } catch (...) {
        // Cancellation leaves the coroutine; any other exception, such as a lost connection, falls
        // through to the retry at the end.
        rethrowIfCancelled();
        qCDebug(lcScan).noquote() << "Pass update for" << passId << "waits: " + exceptionText(std::current_exception());
    }
    co_return Delivery::retry;
}

void PassUpdateQueue::remove(qint64 seq)
{
    std::erase_if(pending_, [seq](const Entry& entry) { return entry.seq == seq; });
    // Only positive numbers have a row. If the delete fails, the row remains and the update is
    // loaded and sent again at the next start.
    if (db_ && seq > 0) {
        try {
            auto erase = db_->prepare("DELETE FROM pass_updates WHERE seq = ?");
            erase.bind(1, seq);
            erase.step();
        } catch (const std::exception& error) {
            qCWarning(lcError).noquote() << "a delivered pass update could not be removed:" << error.what();
        }
    }
}

void PassUpdateQueue::scheduleRetry()
{
    // One timer at a time is enough, since a flush goes through the whole queue.
    if (retry_.isActive()) {
        return;
    }
    retry_ = Clock::instance().singleShot(kRetryMs, [this] { flushSoon(); });
}

} // namespace merovin
