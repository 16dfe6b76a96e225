/*
 * Carries each request from the listener's thread to a serving thread and brings its answer back.
 * The request waits as a suspended coroutine while a pointer to its Handoff travels through the
 * mutex-guarded read queue to a reader, or through the event loop of the writer thread. Both
 * routes end in finish(), which resumes the coroutine on the thread that owns home_. The same
 * mutex guards the stop flag, on which the readers and the checkpoint thread end.
 */
#include "tools/sandbox/server/serving_threads.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <exception>

namespace merovin::sandbox {

namespace {

constexpr int kMinReaderThreads = 2;
constexpr int kMaxReaderThreads = 8;
constexpr auto kCheckpointInterval = std::chrono::milliseconds(200);
// A checkpoint that empties the log makes the next commit start it again, which syncs its header: the log is
// copied once it holds this much, or once this long has passed, not after every few writes.
constexpr qint64 kCheckpointLogBytes = 8 * 1024 * 1024;
constexpr qint64 kWriterLogLimitBytes = 4 * 1024 * 1024;
constexpr auto kCheckpointLongest = std::chrono::seconds(5);

// The app's answer; a failure outside its own handling still answers.
QCoro::Task<HttpResponse> answerOf(SandboxApp& app, HttpRequest request)
{
    try {
        HttpResponse answer = co_await app.handle(std::move(request));
        co_return answer;
    } catch (const std::exception& error) {
        qWarning("sandbox: internal error: %s", error.what());
    }
    co_return internalErrorAnswer();
}

} // namespace

ServingThreads::ServingThreads(SandboxApp& app, const SandboxOptions& options, int readerThreads) : app_(app)
{
    // At least one reader starts even for a count of 0 or less; with none, queued reads would
    // never be answered.
    for (int i = 0; i < std::max(1, readerThreads); ++i) {
        replicas_.push_back(std::make_unique<ReadReplica>(app, options));
    }
    checkpointDb_ = std::make_unique<SqliteDatabase>(databaseFileOf(options.dataDirectory));
    logFile_ = databaseFileOf(options.dataDirectory) + QStringLiteral("-wal");
    // The writer no longer checkpoints on commit: the checkpoint thread does, syncs included. A log started again
    // is cut back to a size below the one that calls for a checkpoint.
    app.documents().database().exec("PRAGMA wal_autocheckpoint=0");
    // A checkpoint does not shorten the log file, so one grown to 9 MiB would pass the 8 MiB test
    // on every tick; a restarted log is cut to 4 MiB, below that test.
    app.documents().database().exec("PRAGMA journal_size_limit=" + std::to_string(kWriterLogLimitBytes));
    mapDatabaseFile(app.documents().database());
    writerContext_ = new QObject;
    writerContext_->moveToThread(&writerThread_);
    writerThread_.setObjectName(QStringLiteral("sandbox-writer"));
    writerThread_.start();
    for (const auto& replica : replicas_) {
        ReadReplica* own = replica.get();
        readers_.emplace_back([this, own] { serveReads(*own); });
    }
    checkpointer_ = std::thread([this] { checkpoint(*checkpointDb_); });
}

ServingThreads::~ServingThreads()
{
    {
        // Set under the mutex, so that no thread can test the flag, miss the change and then sleep
        // through the notification.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    readsWaiting_.notify_all();
    stopRequested_.notify_all();
    for (std::thread& reader : readers_) {
        reader.join();
    }
    checkpointer_.join();
    writerThread_.quit();
    writerThread_.wait();
    delete writerContext_;
}

int ServingThreads::defaultReaderThreads()
{
    return std::clamp(QThread::idealThreadCount(), kMinReaderThreads, kMaxReaderThreads);
}

QCoro::Task<HttpResponse> ServingThreads::handle(HttpRequest request)
{
    Handoff handoff;
    handoff.owner = this;
    // Has to be asked before the request is moved into the handoff.
    handoff.read = SandboxApp::isRead(request);
    handoff.request = std::move(request);
    HttpResponse answer = co_await handoff;
    co_return answer;
}

void ServingThreads::Handoff::await_suspend(std::coroutine_handle<> handle)
{
    // Stored before submitting, because another thread may take the handoff at once.
    waiter = handle;
    owner->submit(this);
}

void ServingThreads::submit(Handoff* handoff)
{
    if (handoff->read) {
        {
            const std::lock_guard lock(mutex_);
            reads_.push_back(handoff);
        }
        readsWaiting_.notify_one();
        return;
    }
    QMetaObject::invokeMethod(
        writerContext_,
        [this, handoff] {
            // While a request is suspended in here, the writer's event loop is free to start the
            // next one.
            QCoro::connect(answerOf(app_, std::move(handoff->request)), writerContext_,
                           [this, handoff](HttpResponse answer) { finish(handoff, std::move(answer)); });
        },
        Qt::QueuedConnection);
}

void ServingThreads::finish(Handoff* handoff, HttpResponse answer)
{
    handoff->answer = std::move(answer);
    QMetaObject::invokeMethod(
        &home_, [handoff] { handoff->waiter.resume(); }, Qt::QueuedConnection);
}

void ServingThreads::serveReads(ReadReplica& replica)
{
    while (true) {
        Handoff* handoff = nullptr;
        {
            std::unique_lock lock(mutex_);
            readsWaiting_.wait(lock, [this] { return stopping_ || !reads_.empty(); });
            // Stopping alone does not end a reader: it leaves once the queue is empty, so reads
            // already queued are still served.
            if (reads_.empty()) {
                return;
            }
            handoff = reads_.front();
            reads_.pop_front();
        }
        finish(handoff, replica.handle(handoff->request));
    }
}

void ServingThreads::checkpoint(SqliteDatabase& db)
{
    std::unique_lock lock(mutex_);
    auto last = std::chrono::steady_clock::now();
    while (!stopRequested_.wait_for(lock, kCheckpointInterval, [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        // A 3 MiB log waits until five seconds after the last attempt; one of 8 MiB or more is
        // copied at the next 200 ms tick.
        if (now - last < kCheckpointLongest && QFileInfo(logFile_).size() < kCheckpointLogBytes) {
            continue;
        }
        last = now;
        // Readers take requests under this mutex, so it is not held during the copy.
        lock.unlock();
        try {
            // PASSIVE copies what it can without waiting for readers or a writer.
            db.exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SqliteError& error) {
            qWarning("sandbox: checkpoint failed: %s", error.what());
        }
        lock.lock();
    }
}

} // namespace merovin::sandbox
