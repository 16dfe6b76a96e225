#pragma once

#include "app/services/auth/authed_http.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/json/json.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class SqliteDatabase;

// The pass updates a tap makes (arrival increments, invalidation), kept until the pass API has each one:
// stored in order (in `folder`, or in memory without one), sent with a key of its own that the API
// applies once however often it arrives, again after a failure of the network or the server, and
// dropped, with a log line, when the API refuses it for good. Each waits for a client of its account.
class PassUpdateQueue : public QObject {
    Q_OBJECT

public:
    // The client of the signed-in session for the account; none while it is not signed in.
    using ClientSource = std::function<std::optional<AuthedHttp>(const QString& accountId)>;
    static constexpr qint64 kRetryMs = 5000;

    PassUpdateQueue(QString folder, ClientSource clients, QObject* parent = nullptr);
    ~PassUpdateQueue() override;

    // Stores the update (a pass API body with "id") and starts sending.
    void enqueue(QString accountId, Json body);
    // Sends what waits now (after a sign-in, say); one run at a time.
    void flushSoon();
    std::size_t pendingCount() const { return pending_.size(); }

signals:
    // A run of sending ended (with or without updates left).
    void flushed();

private:
    struct Entry {
        qint64 seq = 0;
        QString key;
        QString account;
        Json body;
    };
    enum class Delivery { done, retry, refused };

    QCoro::Task<> flush();
    QCoro::Task<Delivery> deliver(Entry entry, AuthedHttp client);
    void remove(qint64 seq);
    void scheduleRetry();

    ClientSource clients_;
    std::unique_ptr<SqliteDatabase> db_; // null: memory only
    std::vector<Entry> pending_;
    qint64 nextMemorySeq_ = 1;
    bool flushing_ = false;
    bool again_ = false;
    TimerHandle retry_;
    TaskScope scope_{this};
};

} // namespace merovin
