#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/server/read_replica.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <QCoroTask>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace merovin::sandbox {

// Serves the sandbox's requests off the listener's thread. Reads (SandboxApp::isRead) go to a pool of
// reader threads, each with a ReadReplica over its own connection to the database (write-ahead log: a read
// sees every write answered before it began). Everything else goes, in arrival order, to one writer thread
// that holds the SandboxApp, so writes, transactions, sign-ins and the in-memory state behave as with one
// serving thread. A thread of its own checkpoints the log.
class ServingThreads {
public:
    // Throws what opening a replica's connection throws.
    ServingThreads(SandboxApp& app, const SandboxOptions& options, int readerThreads);
    ~ServingThreads();
    ServingThreads(const ServingThreads&) = delete;
    ServingThreads& operator=(const ServingThreads&) = delete;

    // Answers on the thread that made this object; the work is done elsewhere.
    QCoro::Task<HttpResponse> handle(HttpRequest request);

    // The default number of reader threads: one per processor, at least two and at most eight.
    static int defaultReaderThreads();

private:
    // One request on its way to a serving thread and its answer on the way back.
    struct Handoff {
        ServingThreads* owner = nullptr;
        HttpRequest request;
        bool read = false;
        HttpResponse answer;
        std::coroutine_handle<> waiter;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        HttpResponse await_resume() { return std::move(answer); }
    };

    void submit(Handoff* handoff);
    // From any thread: hands the answer back and resumes the waiting request on the listener's thread.
    void finish(Handoff* handoff, HttpResponse answer);
    void serveReads(ReadReplica& replica);
    // Copies the write-ahead log into the database now and then (once it has grown or a while has passed), so that
    // its syncs never hold up a write and its restarts, which sync, stay rare.
    void checkpoint(SqliteDatabase& db);

    SandboxApp& app_;
    QObject home_;
    QThread writerThread_;
    QObject* writerContext_ = nullptr;
    std::vector<std::unique_ptr<ReadReplica>> replicas_;
    std::vector<std::thread> readers_;
    std::unique_ptr<SqliteDatabase> checkpointDb_;
    QString logFile_;
    std::thread checkpointer_;
    std::mutex mutex_;
    std::condition_variable readsWaiting_;
    std::condition_variable stopRequested_;
    std::deque<Handoff*> reads_;
    bool stopping_ = false;
};

} // namespace merovin::sandbox
