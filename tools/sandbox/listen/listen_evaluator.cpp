/*
 * Serves listen streams by re-running their targets as REST reads and sending the differences.
 * Other threads only queue jobs or set flags under mutex_; one worker thread takes them in run(),
 * and it alone touches targets_, touched_ and remembered_, which therefore need no lock. Each pass
 * handles drops and jobs, re-evaluates the targets whose collection versions moved, and closes
 * with a read time for each stream that was sent something. What a target last sent is kept as
 * name and update time, both for the next comparison and, under a serial, for resume tokens.
 */
#include "tools/sandbox/listen/listen_evaluator.h"

#include "platform/firebase/firestore/wire_format.h"
#include "platform/listen/listen_codec.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/firestore/read_counts.h"
#include "tools/sandbox/server/read_replica.h"

#include <QStringList>
#include <chrono>

namespace merovin::sandbox {

namespace v1 = google::firestore::v1;

namespace {

// The RPC code of a REST error status ("PERMISSION_DENIED" -> 7).
int rpcCodeOf(const std::string& status)
{
    static const std::map<std::string, int> kCodes = {
        {"CANCELLED", 1},           {"UNKNOWN", 2},        {"INVALID_ARGUMENT", 3},  {"DEADLINE_EXCEEDED", 4},
        {"NOT_FOUND", 5},           {"ALREADY_EXISTS", 6}, {"PERMISSION_DENIED", 7}, {"RESOURCE_EXHAUSTED", 8},
        {"FAILED_PRECONDITION", 9}, {"ABORTED", 10},       {"OUT_OF_RANGE", 11},     {"UNIMPLEMENTED", 12},
        {"INTERNAL", 13},           {"UNAVAILABLE", 14},   {"DATA_LOSS", 15},        {"UNAUTHENTICATED", 16}};
    const auto it = kCodes.find(status);
    // A status outside the table becomes 2, the code of UNKNOWN.
    return it == kCodes.end() ? 2 : it->second;
}

QStringList nameSegments(const std::string& name)
{
    return QString::fromStdString(name).split(QLatin1Char('/'));
}

// A REST read as the document service takes it, made with the stream's token.
HttpRequest restRead(QStringList segments, const Json& body, const std::string& token)
{
    HttpRequest request;
    request.method = "POST";
    request.rawPath = QByteArray("/v1/") + segments.join(QLatin1Char('/')).toUtf8();
    request.target = request.rawPath;
    if (!token.empty()) {
        request.headers.set("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
    }
    request.headers.set("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

firestore::Timestamp timestampOfNanos(std::int64_t nanos)
{
    // Splits into whole seconds and the rest: 1500000000 ns gives 1 s and 500000000 ns. Expects a
    // value that is not negative, since the remainder would otherwise be negative too.
    return firestore::Timestamp{nanos / 1000000000, static_cast<int32_t>(nanos % 1000000000)};
}

void setIds(google::protobuf::RepeatedField<int32_t>* ids, int id)
{
    ids->Add(id);
}

// The names of the documents a runQuery answer holds.
std::set<std::string> namesIn(const Json& answer)
{
    std::set<std::string> names;
    // An answer that is no array, such as a body that failed to parse, yields no names. Elements
    // without a document, such as one with just a read time, are skipped.
    for (const Json& element : answer.is_array() ? answer : Json::array()) {
        if (element.is_object() && element.contains("document")) {
            names.insert(element["document"].value("name", std::string()));
        }
    }
    return names;
}

} // namespace

// Addresses the request to the database of the first name, taken from its first four segments, so
// the list must hold at least one name.
HttpResponse ListenEvaluator::batchGet(const std::vector<std::string>& names, const std::string& token)
{
    QStringList segments = nameSegments(names.front()).mid(0, 4);
    segments.append(QStringLiteral("documents:batchGet"));
    return documentService_.handle(restRead(segments, {{"documents", names}}, token), segments);
}

ListenEvaluator::ListenEvaluator(const SandboxApp& app, const SandboxOptions& options)
    : clock_(app.clock()), db_(databaseFileOf(options.dataDirectory), SqliteOptions{.foreignKeys = true}),
      documents_(db_), callers_(documents_, app.tokens()), documentService_(documents_, callers_, app.clock())
{
    mapDatabaseFile(db_);
    // Started last, in the body, because run() uses members that must all be constructed by then.
    thread_ = std::thread([this] { run(); });
}

// Sets the flag under the lock so that the waiting worker cannot miss it, then joins, since the
// thread uses this object's members until it returns.
ListenEvaluator::~ListenEvaluator()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ListenEvaluator::request(std::shared_ptr<ListenSession> session, v1::ListenRequest request)
{
    {
        const std::lock_guard lock(mutex_);
        // Copied into sessions_ before the next line moves the pointer into the job; in the other
        // order an empty pointer would be stored.
        sessions_.insert(session);
        jobs_.push_back(Job{std::move(session), std::move(request), nullptr});
    }
    wake_.notify_all();
}

void ListenEvaluator::sessionEnded(const ListenSession* session)
{
    {
        const std::lock_guard lock(mutex_);
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            it = it->get() == session ? sessions_.erase(it) : std::next(it);
        }
        // Queued rather than done here, because targets_ belongs to the worker. The pointer serves
        // just as a key to compare, and requests queued earlier are handled before it.
        jobs_.push_back(Job{nullptr, {}, session});
    }
    wake_.notify_all();
}

void ListenEvaluator::dropStreams(bool forgetResumeTokens)
{
    {
        const std::lock_guard lock(mutex_);
        dropRequested_ = true;
        // Several calls before the worker wakes merge into one; a wish to forget the tokens is not
        // undone by a later call without it.
        forgetRequested_ = forgetRequested_ || forgetResumeTokens;
    }
    wake_.notify_all();
}

void ListenEvaluator::run()
{
    for (;;) {
        std::deque<Job> jobs;
        bool drop = false;
        bool forget = false;
        std::vector<std::shared_ptr<ListenSession>> sessions;
        {
            std::unique_lock lock(mutex_);
            // Wakes on work or after kCheckIntervalMs at the latest. The timeout is what notices
            // writes to the store, since nothing in this class signals them.
            wake_.wait_for(lock, std::chrono::milliseconds(kCheckIntervalMs),
                           [this] { return stopping_ || !jobs_.empty() || dropRequested_; });
            if (stopping_) {
                break;
            }
            // Takes the whole queue at once, so that callers are not held up while the reads run
            // without the lock.
            jobs.swap(jobs_);
            drop = std::exchange(dropRequested_, false);
            forget = std::exchange(forgetRequested_, false);
            if (drop) {
                // Copied under the lock and ended after it is released, because endSession may
                // lock mutex_ itself.
                sessions.assign(sessions_.begin(), sessions_.end());
            }
        }
        try {
            // Forgotten before the jobs run, so a stream that reconnects in this same pass cannot
            // resume from an old serial.
            if (forget) {
                remembered_.clear();
            }
            for (const auto& session : sessions) {
                endSession(session.get(), grpc::Status(grpc::StatusCode::UNAVAILABLE, "The stream was dropped."));
            }
            for (Job& job : jobs) {
                handle(job);
            }
            // The keys are collected first because evaluate can end a whole session and erase
            // several targets, which would break an iteration over targets_.
            std::vector<TargetKey> changed;
            for (auto& [key, target] : targets_) {
                if (versionsOf(target) != target.versions) {
                    changed.push_back(key);
                }
            }
            for (const TargetKey& key : changed) {
                // Looked up again, as an earlier evaluate in this loop may have removed the
                // target. The erase goes by key, not by iterator, since evaluate may already have
                // erased the entry itself.
                if (const auto it = targets_.find(key); it != targets_.end() && !evaluate(it->second)) {
                    targets_.erase(key);
                }
            }
            // Each stream that was sent something reaches a consistent point.
            const std::int64_t readNs = nextReadNs();
            // Sends one NO_CHANGE without target ids per stream, which in the listen protocol
            // speaks for all its targets. Its read time is drawn after every evaluation of the
            // pass, so it is later than those in their resume tokens. The targets are searched
            // just to reach the session, hence the break after the first match.
            for (const ListenSession* touched : touched_) {
                for (auto& [key, target] : targets_) {
                    if (key.first != touched) {
                        continue;
                    }
                    if (auto session = target.session.lock()) {
                        v1::ListenResponse response;
                        v1::TargetChange* change = response.mutable_target_change();
                        change->set_target_change_type(v1::TargetChange::NO_CHANGE);
                        firestore::timestampToListenWire(timestampOfNanos(readNs), *change->mutable_read_time());
                        session->push(std::move(response));
                    }
                    break;
                }
            }
            touched_.clear();
        } catch (const std::exception& error) {
            // An exception leaving the thread function would terminate the process, so it is
            // logged here and the loop goes on.
            qWarning("sandbox: listen: %s", error.what());
        }
    }
}

void ListenEvaluator::handle(Job& job)
{
    // Removes each target of the ended session, and its entry in touched_, so that no key with the
    // old pointer remains.
    if (job.ended) {
        std::erase_if(targets_, [&](const auto& entry) { return entry.first.first == job.ended; });
        touched_.erase(job.ended);
        return;
    }
    const v1::ListenRequest& request = job.request;
    if (request.has_add_target()) {
        addTarget(job.session, request.add_target());
    } else if (request.target_change_case() == v1::ListenRequest::kRemoveTarget) {
        // Erasing an unknown id does nothing, and the REMOVE is answered all the same.
        targets_.erase({job.session.get(), request.remove_target()});
        v1::ListenResponse response;
        response.mutable_target_change()->set_target_change_type(v1::TargetChange::REMOVE);
        setIds(response.mutable_target_change()->mutable_target_ids(), request.remove_target());
        job.session->push(std::move(response));
    }
}

// Builds the target, works out which collections to watch, restores what a resume token stands
// for, and evaluates at once. The collections decide when it is evaluated again: run() compares
// their versions on each pass.
void ListenEvaluator::addTarget(const std::shared_ptr<ListenSession>& session, const v1::Target& wire)
{
    Target target;
    target.session = session;
    target.id = wire.target_id();
    if (wire.has_documents()) {
        target.documents = true;
        for (const auto& name : wire.documents().documents()) {
            target.names.push_back(name);
            // The first five segments are "projects/P/databases/D/documents"; what follows is the
            // path within the database.
            const QStringList segments = nameSegments(name);
            target.collections.push_back(parentCollectionPath(segments.mid(5).join(QLatin1Char('/')).toStdString()));
        }
    } else {
        target.parentName = wire.query().parent();
        // Decoded from the wire form and encoded again as REST JSON, since evaluate sends it as
        // the body of a runQuery.
        const firestore::StructuredQuery query = firestore::queryFromListenWire(wire.query().structured_query());
        target.structuredQuery = firestore::encodeStructuredQuery(query);
        // For a parent ending in "documents/a/b" and a query from "c", the watched collection is
        // "a/b/c"; directly under "documents" it is just "c".
        QStringList below = nameSegments(target.parentName).mid(5);
        if (!query.from.empty()) {
            below.append(QString::fromStdString(query.from.front().collectionId));
        }
        target.collections.push_back(below.join(QLatin1Char('/')).toStdString());
    }
    if (!wire.resume_token().empty()) {
        // "<read time in ns>.<serial>"; a token of another shape reads the target from nothing.
        const QString token = QString::fromStdString(wire.resume_token());
        const QStringList parts = token.split(QLatin1Char('.'));
        bool readOk = false;
        bool serialOk = false;
        const qint64 readNs = parts.size() == 2 ? parts[0].toLongLong(&readOk) : 0;
        const quint64 serial = parts.size() == 2 ? parts[1].toULongLong(&serialOk) : 0;
        // A remembered serial restores the exact names and update times sent, so evaluate can work
        // out removals as well. Otherwise the read time alone remains, which can tell what is
        // newer but not what has gone. serialOk matters because a failed parse leaves the serial
        // at 0.
        if (const auto it = remembered_.find(serial); serialOk && it != remembered_.end()) {
            target.sent = it->second;
        } else if (readOk && readNs > 0) {
            target.resumedAfter = timestampOfNanos(readNs).toRfc3339();
        }
    }
    // Sent before evaluate, so that the client knows the target id before documents arrive for it.
    v1::ListenResponse added;
    added.mutable_target_change()->set_target_change_type(v1::TargetChange::ADD);
    setIds(added.mutable_target_change()->mutable_target_ids(), target.id);
    session->push(std::move(added));
    const TargetKey key{session.get(), target.id};
    // An id used again on the same stream replaces the old target along with what it had sent.
    auto [it, inserted] = targets_.insert_or_assign(key, std::move(target));
    if (!evaluate(it->second)) {
        targets_.erase(key);
    }
}

// Versions come in the order of target.collections, so two results for one target can be compared
// as whole lists.
std::vector<std::int64_t> ListenEvaluator::versionsOf(const Target& target)
{
    std::vector<std::int64_t> versions;
    for (const auto& collection : target.collections) {
        versions.push_back(documents_.collectionVersion(collection));
    }
    return versions;
}

// Runs the target's read, sends what differs from target.sent and then records the new state.
// False tells the caller to erase the target: its session is gone, or the read was refused.
bool ListenEvaluator::evaluate(Target& target)
{
    const std::shared_ptr<ListenSession> session = target.session.lock();
    if (!session) {
        return false;
    }
    // Taken before the read. A write that falls between the two then shows up as a difference on
    // the next pass and costs at most a needless evaluation; taken afterwards, it could go
    // unnoticed.
    target.versions = versionsOf(target);
    HttpResponse answer;
    // What left a query target: still there with new contents (no longer matching), or deleted; read in the
    // same snapshot as the query.
    std::map<std::string, Json> leftContents;
    std::set<std::string> deleted;
    {
        const ReadCounts::Paused uncounted; // the look-up is not what the caller is sent
        SqliteTransaction snapshot(db_);
        if (target.documents) {
            answer = batchGet(target.names, session->token());
        } else {
            QStringList segments = nameSegments(target.parentName);
            segments.last() += QStringLiteral(":runQuery");
            answer = documentService_.handle(
                restRead(segments, {{"structuredQuery", target.structuredQuery}}, session->token()), segments);
            // Needed for queries alone, as a batchGet already says which documents are missing.
            // After a resume by read time there is no list of sent names to compare with.
            if (answer.status == 200 && !target.resumedAfter) {
                const std::set<std::string> matching = namesIn(Json::parse(answer.body.toStdString(), nullptr, false));
                std::vector<std::string> left;
                for (const auto& [name, updateTime] : target.sent) {
                    if (!matching.count(name)) {
                        left.push_back(name);
                    }
                }
                // batchGet reads the first name, so it must not be called with an empty list.
                if (!left.empty()) {
                    const HttpResponse now = batchGet(left, session->token());
                    const Json read = Json::parse(now.body.toStdString(), nullptr, false);
                    for (const Json& element : now.status == 200 && read.is_array() ? read : Json::array()) {
                        if (element.is_object() && element.contains("found")) {
                            leftContents.emplace(element["found"].value("name", std::string()), element["found"]);
                        } else if (element.is_object() && element.contains("missing")) {
                            deleted.insert(element.value("missing", std::string()));
                        }
                    }
                }
            }
        }
        snapshot.commit();
    }
    const Json body = Json::parse(answer.body.toStdString(), nullptr, false);
    if (answer.status != 200) {
        const std::string status = body.is_object() && body.contains("error")
                                       ? body["error"].value("status", std::string("UNKNOWN"))
                                       : std::string("UNKNOWN");
        const std::string message =
            body.is_object() && body.contains("error") ? body["error"].value("message", std::string()) : std::string();
        // Ends the stream, not just this target. endSession erases the targets of the session,
        // including the one `target` refers to, so nothing may use it after this call.
        if (answer.status == 401) {
            endSession(session.get(), grpc::Status(grpc::StatusCode::UNAUTHENTICATED, message));
            return false;
        }
        // Any other failure removes this one target and leaves the stream open. A
        // PERMISSION_DENIED answer, for example, reaches the client as a REMOVE with cause code 7.
        v1::ListenResponse removed;
        v1::TargetChange* change = removed.mutable_target_change();
        change->set_target_change_type(v1::TargetChange::REMOVE);
        setIds(change->mutable_target_ids(), target.id);
        change->mutable_cause()->set_code(rpcCodeOf(status));
        change->mutable_cause()->set_message(message);
        session->push(std::move(removed));
        return false;
    }
    std::map<std::string, Json> found;
    if (body.is_array()) {
        for (const Json& element : body) {
            // batchGet wraps a document in "found", runQuery in "document". A "missing" element is
            // skipped here, so a document sent earlier is reported below as deleted.
            const char* member = target.documents ? "found" : "document";
            if (element.is_object() && element.contains(member)) {
                const Json& document = element[member];
                found.emplace(document.value("name", std::string()), document);
            }
        }
    }
    const std::string uid = callers_.resolve(QByteArray::fromStdString(session->token())).caller.uid;
    std::int64_t sentCount = 0;
    for (const auto& [name, document] : found) {
        const std::string updateTime = document.value("updateTime", std::string());
        const auto before = target.sent.find(name);
        // The same update time means the client already has these contents.
        if (before != target.sent.end() && before->second == updateTime) {
            continue;
        }
        if (target.resumedAfter) {
            const auto time = firestore::Timestamp::parseRfc3339(updateTime);
            const auto after = firestore::Timestamp::parseRfc3339(*target.resumedAfter);
            // With a token read at 10:00:00, a document updated at 09:59:00 is skipped and one
            // updated at 10:01:00 is sent. If either time cannot be parsed, the document is sent.
            if (time && after && !(*after < *time)) {
                continue; // unchanged since the token's read time
            }
        }
        v1::ListenResponse response;
        v1::DocumentChange* change = response.mutable_document_change();
        *change->mutable_document() = firestore::documentToListenWire(firestore::decodeDocument(document));
        setIds(change->mutable_target_ids(), target.id);
        session->push(std::move(response));
        ++sentCount;
    }
    // Goes through what was sent before and is no longer found. If a document's status field
    // changes so that the query stops matching it, the client gets its new contents with this
    // target under the removed ids.
    if (!target.resumedAfter) {
        for (const auto& [name, updateTime] : target.sent) {
            if (found.count(name)) {
                continue;
            }
            // As the service: a deletion, a document that no longer matches with its new contents, or (when
            // the caller can no longer read it) a removal from the target's view.
            v1::ListenResponse response;
            const auto contents = leftContents.find(name);
            if (target.documents || deleted.count(name)) {
                response.mutable_document_delete()->set_document(name);
                setIds(response.mutable_document_delete()->mutable_removed_target_ids(), target.id);
            } else if (contents != leftContents.end()) {
                v1::DocumentChange* change = response.mutable_document_change();
                *change->mutable_document() =
                    firestore::documentToListenWire(firestore::decodeDocument(contents->second));
                setIds(change->mutable_removed_target_ids(), target.id);
            } else {
                response.mutable_document_remove()->set_document(name);
                setIds(response.mutable_document_remove()->mutable_removed_target_ids(), target.id);
            }
            session->push(std::move(response));
        }
    } else {
        // The names the client holds are unknown after such a resume, so it gets the number of
        // matches instead: a client holding 12 documents that reads 11 can tell that one has left.
        // The read time is then dropped, since target.sent is complete from here on and later
        // evaluations compare against it.
        v1::ListenResponse response;
        response.mutable_filter()->set_target_id(target.id);
        response.mutable_filter()->set_count(static_cast<int32_t>(found.size()));
        session->push(std::move(response));
        target.resumedAfter.reset();
    }
    // Counts the documents sent as new or changed, not the removals. The pause on counting ended
    // with the snapshot block above.
    ReadCounts::instance().add(uid, "listen", sentCount);
    // Replaced before the token is made, because nextResumeToken stores this map as the state the
    // client has reached.
    target.sent.clear();
    for (const auto& [name, document] : found) {
        target.sent[name] = document.value("updateTime", std::string());
    }
    const std::int64_t readNs = nextReadNs();
    v1::ListenResponse marker;
    v1::TargetChange* change = marker.mutable_target_change();
    // CURRENT goes out once, after the target's first complete answer; later rounds say NO_CHANGE.
    change->set_target_change_type(target.current ? v1::TargetChange::NO_CHANGE : v1::TargetChange::CURRENT);
    setIds(change->mutable_target_ids(), target.id);
    change->set_resume_token(nextResumeToken(target.sent, readNs));
    session->push(std::move(marker));
    target.current = true;
    touched_.insert(session.get());
    return true;
}

// Drops all targets of the session and ends its stream. Must be called without holding mutex_,
// which it may lock.
void ListenEvaluator::endSession(const ListenSession* session, grpc::Status status)
{
    std::shared_ptr<ListenSession> alive;
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->first.first == session) {
            if (!alive) {
                alive = it->second.session.lock();
            }
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    // A session without targets, or whose first target was found expired, is looked for in
    // sessions_. The lock is released before end() runs, so a call from there into sessionEnded
    // could take it.
    if (!alive) {
        const std::lock_guard lock(mutex_);
        for (const auto& candidate : sessions_) {
            if (candidate.get() == session) {
                alive = candidate;
            }
        }
    }
    if (alive) {
        alive->end(std::move(status));
    }
    touched_.erase(session);
}

std::string ListenEvaluator::nextResumeToken(const std::map<std::string, std::string>& sent, std::int64_t readNs)
{
    const std::uint64_t serial = nextSerial_++;
    // Serials grow and the map is sorted by them, so begin() is the oldest state. A token whose
    // state was pushed out still carries its read time, which addTarget falls back on.
    remembered_[serial] = sent;
    while (remembered_.size() > kRememberedTokens) {
        remembered_.erase(remembered_.begin());
    }
    return std::to_string(readNs) + "." + std::to_string(serial);
}

std::int64_t ListenEvaluator::nextReadNs()
{
    // Strictly increasing even when the clock stands still or steps back: after 5000000, a clock
    // at 5 ms gives 5000001, and one at 7 ms gives 7000000.
    lastReadNs_ = std::max<std::int64_t>(lastReadNs_ + 1, clock_.nowMs() * 1000000);
    return lastReadNs_;
}

} // namespace merovin::sandbox
