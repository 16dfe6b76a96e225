#pragma once

#include "platform/json/json.h"
#include "platform/listen_wire/listen.pb.h"
#include "platform/sqlite/sqlite_database.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_service.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/listen/listen_session.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace merovin::sandbox {

// The targets of every Listen stream, on a thread of its own with its own connection to the database. A
// target is read through the document service's REST reads with its caller's token, so the same access rules
// hold (a refused target ends with the refusal); afterwards it is read again whenever a collection it covers
// changes, by any write path, and only what changed goes out, with a resume token and a read time. A resume
// token names the documents its stream was sent; a token it no longer remembers resumes from its read time,
// with an existence filter that lets the client notice documents gone since.
class ListenEvaluator {
public:
    ListenEvaluator(const SandboxApp& app, const SandboxOptions& options);
    ~ListenEvaluator();
    ListenEvaluator(const ListenEvaluator&) = delete;
    ListenEvaluator& operator=(const ListenEvaluator&) = delete;

    // From any thread.
    void request(std::shared_ptr<ListenSession> session, google::firestore::v1::ListenRequest request);
    void sessionEnded(const ListenSession* session);
    // Ends every stream as unavailable; `forgetResumeTokens`: the documents behind the tokens handed out are
    // forgotten too.
    void dropStreams(bool forgetResumeTokens);

    // How often the covered collections are checked for changes.
    static constexpr int kCheckIntervalMs = 20;
    static constexpr std::size_t kRememberedTokens = 20000;

private:
    struct Job {
        std::shared_ptr<ListenSession> session;
        google::firestore::v1::ListenRequest request;
        const ListenSession* ended = nullptr;
    };
    struct Target {
        std::weak_ptr<ListenSession> session;
        int id = 0;
        bool documents = false;
        std::string parentName;
        Json structuredQuery;
        std::vector<std::string> names;
        std::vector<std::string> collections;
        std::vector<std::int64_t> versions;
        std::map<std::string, std::string> sent; // name -> update time
        bool current = false;
        std::optional<std::string> resumedAfter; // update time: resuming without the documents sent
    };
    using TargetKey = std::pair<const ListenSession*, int>;

    void run();
    void handle(Job& job);
    void addTarget(const std::shared_ptr<ListenSession>& session, const google::firestore::v1::Target& target);
    // False when the target is gone (refused, or its stream ended).
    bool evaluate(Target& target);
    // A REST batchGet of `names` (of one database) with the stream's token.
    HttpResponse batchGet(const std::vector<std::string>& names, const std::string& token);
    std::vector<std::int64_t> versionsOf(const Target& target);
    void endSession(const ListenSession* session, grpc::Status status);
    std::string nextResumeToken(const std::map<std::string, std::string>& sent, std::int64_t readNs);
    std::int64_t nextReadNs();

    const SandboxClock& clock_;
    SqliteDatabase db_;
    DocumentStore documents_;
    CallerResolver callers_;
    DocumentService documentService_;

    std::map<TargetKey, Target> targets_;
    std::set<const ListenSession*> touched_;
    std::map<std::uint64_t, std::map<std::string, std::string>> remembered_; // by token serial
    std::uint64_t nextSerial_ = 1;
    std::int64_t lastReadNs_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool dropRequested_ = false;
    bool forgetRequested_ = false;
    bool stopping_ = false;
    std::set<std::shared_ptr<ListenSession>, std::owner_less<>> sessions_; // guarded by mutex_
    std::thread thread_;
};

} // namespace merovin::sandbox
