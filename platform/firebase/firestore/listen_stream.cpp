#include "platform/firebase/firestore/listen_stream.h"

#include "platform/async/scope_link.h"
#include "platform/firebase/firestore/listen_call.h"
#include "platform/firebase/firestore/listen_codec.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <mutex>

Q_LOGGING_CATEGORY(lcListen, "merovin.listen")

namespace merovin::firestore {

namespace v1 = google::firestore::v1;

// Where the gRPC threads leave their news for the stream on the UI thread.
struct ListenInbox {
    std::mutex mutex;
    ListenStream* owner = nullptr;
};

struct ListenChannel {
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<v1::Firestore::Stub> stub;
    bool secure = false;
};

namespace {

template <typename Job>
void post(const std::shared_ptr<ListenInbox>& inbox, Job job)
{
    const std::lock_guard lock(inbox->mutex);
    if (!inbox->owner) {
        return;
    }
    QMetaObject::invokeMethod(
        inbox->owner,
        [inbox, job = std::move(job)]() mutable {
            if (inbox->owner) {
                job(*inbox->owner);
            }
        },
        Qt::QueuedConnection);
}

bool isLoopback(const QString& address)
{
    const QUrl url(QStringLiteral("grpc://") + address);
    const QString host = url.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// The system's trusted roots, as PEM.
std::string systemRoots()
{
    std::string pem;
    for (const QSslCertificate& certificate : QSslConfiguration::systemCaCertificates()) {
        pem += certificate.toPem().toStdString();
    }
    return pem;
}

// Hands the caller's token to a call over the loopback sandbox, which has no TLS.
class LoopbackTokenPlugin : public grpc::MetadataCredentialsPlugin {
public:
    explicit LoopbackTokenPlugin(std::string token) : token_(std::move(token)) {}
    bool IsBlocking() const override { return false; }
    grpc::Status GetMetadata(grpc::string_ref, grpc::string_ref, const grpc::AuthContext&,
                             std::multimap<grpc::string, grpc::string>* metadata) override
    {
        metadata->emplace("authorization", "Bearer " + token_);
        return grpc::Status::OK;
    }

private:
    std::string token_;
};

// One channel per address for the whole run: a channel must not go while calls on it still wind down, so
// the channels are never destroyed (nor is gRPC shut down).
std::shared_ptr<grpc::Channel> channelFor(const QString& address, bool secure)
{
    static std::mutex mutex;
    static auto* channels = new std::map<std::pair<QString, bool>, std::shared_ptr<grpc::Channel>>();
    const std::lock_guard lock(mutex);
    auto& channel = (*channels)[{address, secure}];
    if (!channel) {
        grpc::ChannelArguments arguments;
        arguments.SetInt(GRPC_ARG_KEEPALIVE_TIME_MS, 30000);
        std::shared_ptr<grpc::ChannelCredentials> credentials = grpc::InsecureChannelCredentials();
        if (secure) {
            grpc::SslCredentialsOptions tls;
            tls.pem_root_certs = systemRoots();
            credentials = grpc::SslCredentials(tls);
        }
        channel = grpc::CreateCustomChannel(address.toStdString(), credentials, arguments);
    }
    return channel;
}

std::shared_ptr<grpc::CallCredentials> credentialsFor(const std::string& token, bool secure)
{
    if (token.empty()) {
        return nullptr;
    }
    if (secure) {
        return grpc::AccessTokenCredentials(token);
    }
    return grpc::experimental::MetadataCredentialsFromPlugin(std::make_unique<LoopbackTokenPlugin>(token),
                                                             GRPC_SECURITY_NONE);
}

std::string statusName(int code)
{
    static const char* const kNames[] = {
        "OK",        "CANCELLED",      "UNKNOWN",           "INVALID_ARGUMENT",   "DEADLINE_EXCEEDED",
        "NOT_FOUND", "ALREADY_EXISTS", "PERMISSION_DENIED", "RESOURCE_EXHAUSTED", "FAILED_PRECONDITION",
        "ABORTED",   "OUT_OF_RANGE",   "UNIMPLEMENTED",     "INTERNAL",           "UNAVAILABLE",
        "DATA_LOSS", "UNAUTHENTICATED"};
    return code >= 0 && code <= 16 ? kNames[code] : "UNKNOWN";
}

std::vector<int> idsOf(const google::protobuf::RepeatedField<int32_t>& ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

} // namespace

ListenStream::ListenStream(const FirestoreSettings& settings, IdTokenProvider tokens, std::string databaseName,
                           Clock& clock, QObject* parent)
    : QObject(parent), databaseName_(std::move(databaseName)), tokens_(std::move(tokens)), clock_(clock),
      channel_(std::make_unique<ListenChannel>()), inbox_(std::make_shared<ListenInbox>())
{
    inbox_->owner = this;
    channel_->secure = !isLoopback(settings.listenAddress);
    channel_->channel = channelFor(settings.listenAddress, channel_->secure);
    channel_->stub = v1::Firestore::NewStub(channel_->channel);
}

ListenStream::~ListenStream()
{
    {
        const std::lock_guard lock(inbox_->mutex);
        inbox_->owner = nullptr;
    }
    retry_.cancel();
    if (call_) {
        call_->cancel();
    }
}

int ListenStream::addTarget(ListenTarget target, ListenTargetSink* sink)
{
    const int id = nextTargetId_++;
    Entry& entry = targets_[id];
    entry.target = std::move(target);
    entry.sink = sink;
    if (call_) {
        sendAdd(id, entry);
    } else if (!retry_.isActive()) {
        open();
    }
    return id;
}

void ListenStream::removeTarget(int id)
{
    if (targets_.erase(id) > 0) {
        sendRemove(id);
    }
}

void ListenStream::reconnect()
{
    if (unavailable_) {
        return;
    }
    ++generation_; // what the old call, or an attempt under way, still says is dropped
    opening_ = false;
    if (call_) {
        call_->cancel();
        call_.reset();
    }
    retry_.cancel();
    if (!targets_.empty()) {
        open();
    }
}

void ListenStream::open()
{
    if (unavailable_ || call_ || opening_) {
        return;
    }
    opening_ = true;
    const std::uint64_t generation = ++generation_;
    scope_.start([this, generation] { return openCall(generation); });
}

QCoro::Task<> ListenStream::openCall(std::uint64_t generation)
{
    std::string token;
    try {
        if (tokens_) {
            token = co_await tokens_();
        }
    } catch (...) {
        rethrowIfCancelled();
        // No token now (offline or signed out): the stream waits for the next attempt.
        if (generation == generation_) {
            opening_ = false;
            goOffline(retryMs_);
        }
        co_return;
    }
    if (generation != generation_) {
        co_return; // a newer attempt took over
    }
    opening_ = false;
    if (unavailable_) {
        co_return;
    }
    const std::shared_ptr<ListenInbox> inbox = inbox_;
    auto call = std::make_shared<ListenCall>(
        [inbox, generation](v1::ListenResponse response) {
            post(inbox, [generation, response = std::move(response)](ListenStream& stream) {
                stream.received(generation, response);
            });
        },
        [inbox, generation](grpc::Status status, bool answered) {
            post(inbox, [generation, code = static_cast<int>(status.error_code()), message = status.error_message(),
                         answered](ListenStream& stream) { stream.ended(generation, code, message, answered); });
        });
    call_ = call;
    call->start(*channel_->stub, credentialsFor(token, channel_->secure), databaseName_);
    for (auto& [id, entry] : targets_) {
        entry.state.resumed();
        sendAdd(id, entry);
    }
}

void ListenStream::sendAdd(int id, const Entry& entry)
{
    if (!call_) {
        return;
    }
    v1::ListenRequest request;
    request.set_database(databaseName_);
    v1::Target* target = request.mutable_add_target();
    target->set_target_id(id);
    if (entry.target.query) {
        v1::Target::QueryTarget* query = target->mutable_query();
        query->set_parent(entry.target.parent);
        *query->mutable_structured_query() = queryToListenWire(*entry.target.query);
    } else {
        for (const auto& name : entry.target.documents) {
            target->mutable_documents()->add_documents(name);
        }
    }
    if (!entry.state.resumeToken().empty()) {
        target->set_resume_token(entry.state.resumeToken());
    }
    call_->send(std::move(request));
}

void ListenStream::sendRemove(int id)
{
    if (!call_) {
        return;
    }
    v1::ListenRequest request;
    request.set_database(databaseName_);
    request.set_remove_target(id);
    call_->send(std::move(request));
}

void ListenStream::received(std::uint64_t generation, const v1::ListenResponse& response)
{
    if (generation != generation_) {
        return;
    }
    everAnswered_ = true;
    failedAttempts_ = 0;
    try {
        switch (response.response_type_case()) {
        case v1::ListenResponse::kTargetChange:
            targetChanged(response.target_change());
            break;
        case v1::ListenResponse::kDocumentChange: {
            const auto& change = response.document_change();
            const Document document = documentFromListenWire(change.document());
            for (const int id : change.target_ids()) {
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentChanged(document);
                }
            }
            for (const int id : change.removed_target_ids()) {
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentGone(document.name);
                }
            }
            break;
        }
        case v1::ListenResponse::kDocumentDelete:
            for (const int id : response.document_delete().removed_target_ids()) {
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentGone(response.document_delete().document());
                }
            }
            break;
        case v1::ListenResponse::kDocumentRemove:
            for (const int id : response.document_remove().removed_target_ids()) {
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentGone(response.document_remove().document());
                }
            }
            break;
        case v1::ListenResponse::kFilter: {
            const auto& filter = response.filter();
            const auto it = targets_.find(filter.target_id());
            if (it != targets_.end() &&
                it->second.state.countWithChanges() != static_cast<std::size_t>(filter.count())) {
                qCInfo(lcListen, "a listen target's count disagrees with the server's; it is asked for again");
                requery(filter.target_id());
            }
            break;
        }
        case v1::ListenResponse::RESPONSE_TYPE_NOT_SET:
            break;
        }
    } catch (const std::exception& error) {
        qCWarning(lcListen, "an unreadable listen answer: %s", error.what());
    }
}

void ListenStream::targetChanged(const v1::TargetChange& change)
{
    std::vector<int> ids = idsOf(change.target_ids());
    if (ids.empty()) {
        for (const auto& [id, entry] : targets_) {
            ids.push_back(id);
        }
    }
    switch (change.target_change_type()) {
    case v1::TargetChange::REMOVE:
        if (change.has_cause() && change.cause().code() != 0) {
            const FirestoreError error(codeFromStatus(statusName(change.cause().code())), change.cause().message());
            for (const int id : ids) {
                const auto it = targets_.find(id);
                if (it == targets_.end()) {
                    continue;
                }
                ListenTargetSink* sink = it->second.sink;
                targets_.erase(it);
                sink->listenFailed(error);
            }
        }
        return;
    case v1::TargetChange::CURRENT:
        retryMs_ = kFirstRetryMs; // the stream works: the next outage starts with a short delay again
        unauthenticatedInRow_ = false;
        for (const int id : ids) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.state.markCurrent();
            }
        }
        break;
    case v1::TargetChange::RESET:
        for (const int id : ids) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.state.reset();
            }
        }
        break;
    case v1::TargetChange::ADD:
    case v1::TargetChange::NO_CHANGE:
    default:
        break;
    }
    if (!change.resume_token().empty()) {
        for (const int id : ids) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.state.setResumeToken(change.resume_token());
            }
        }
    }
    if (change.target_change_type() == v1::TargetChange::NO_CHANGE && change.target_ids().empty() &&
        change.has_read_time()) {
        const Timestamp readTime = timestampFromListenWire(change.read_time());
        std::vector<int> due;
        for (auto& [id, entry] : targets_) {
            if (entry.state.consistentAt(readTime)) {
                due.push_back(id);
            }
        }
        // A sink may remove targets while it is told.
        for (const int id : due) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.sink->listenSnapshot(it->second.state);
            }
        }
    }
}

void ListenStream::requery(int id)
{
    const auto it = targets_.find(id);
    if (it == targets_.end()) {
        return;
    }
    Entry entry = std::move(it->second);
    targets_.erase(it);
    sendRemove(id);
    entry.state.clear();
    const int fresh = nextTargetId_++;
    Entry& moved = targets_[fresh] = std::move(entry);
    sendAdd(fresh, moved);
}

void ListenStream::ended(std::uint64_t generation, int code, const std::string& message, bool answered)
{
    if (generation != generation_) {
        return;
    }
    call_.reset();
    if (!answered) {
        ++failedAttempts_;
    }
    if (!everAnswered_ && (code == grpc::StatusCode::UNIMPLEMENTED || failedAttempts_ >= kAttemptsBeforeFallback)) {
        fallBack();
        return;
    }
    qCDebug(lcListen, "the listen stream ended (%s: %s)", statusName(code).c_str(), message.c_str());
    // An expired token ends a stream that worked: it opens again at once with a fresh one (a token refused
    // again waits like any other error).
    const bool unauthenticated = code == grpc::StatusCode::UNAUTHENTICATED;
    const bool atOnce = answered && unauthenticated && !unauthenticatedInRow_;
    unauthenticatedInRow_ = unauthenticated;
    goOffline(atOnce ? 0 : retryMs_);
}

void ListenStream::goOffline(qint64 delayMs)
{
    retryMs_ = std::min(retryMs_ * 2, kMaxRetryMs);
    retry_ = clock_.singleShot(delayMs, [this] { open(); });
    std::vector<int> ids;
    for (const auto& [id, entry] : targets_) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        if (const auto it = targets_.find(id); it != targets_.end()) {
            it->second.sink->listenOffline();
        }
    }
}

void ListenStream::fallBack()
{
    unavailable_ = true;
    qCWarning(lcListen, "the listen stream cannot be opened on this network; listeners poll instead");
    std::map<int, Entry> targets = std::move(targets_);
    targets_.clear();
    for (auto& [id, entry] : targets) {
        entry.sink->listenUnavailable();
    }
}

} // namespace merovin::firestore
