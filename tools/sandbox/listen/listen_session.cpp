/*
 * Carries one bidirectional gRPC call: requests are read one at a time and handed on, while
 * answers wait in a queue with at most one write under way. The mutex guards that queue and the
 * writing, ending and finished flags, because pushes come from other threads than gRPC's
 * callbacks.
 */
#include "tools/sandbox/listen/listen_session.h"

namespace merovin::sandbox {

namespace {

constexpr std::string_view kBearer = "Bearer ";

} // namespace

ListenSession* ListenSession::open(grpc::CallbackServerContext* context, RequestHandler onRequest, EndHandler onEnd)
{
    auto session = std::make_shared<ListenSession>(std::move(onRequest), std::move(onEnd));
    // This cycle owns the session, as gRPC gets only a raw pointer; OnDone() breaks it.
    session->self_ = session;
    const auto& metadata = context->client_metadata();
    if (const auto it = metadata.find("authorization"); it != metadata.end()) {
        const std::string value(it->second.data(), it->second.size());
        if (value.rfind(kBearer, 0) == 0) {
            session->token_ = value.substr(kBearer.size());
        }
    }
    session->StartRead(&session->incoming_);
    return session.get();
}

void ListenSession::push(google::firestore::v1::ListenResponse response)
{
    const std::lock_guard lock(mutex_);
    if (finished_ || ending_) {
        return;
    }
    outgoing_.push_back(std::move(response));
    writeNextLocked();
}

void ListenSession::end(grpc::Status status)
{
    const std::lock_guard lock(mutex_);
    if (finished_ || ending_) {
        return;
    }
    ending_ = std::move(status);
    writeNextLocked();
}

void ListenSession::writeNextLocked()
{
    if (writing_ || finished_) {
        return;
    }
    if (!outgoing_.empty()) {
        writing_ = true;
        // gRPC reads the message through this pointer until OnWriteDone(), so it stays at the
        // front until then; push_back on a deque does not move it.
        StartWrite(&outgoing_.front());
    } else if (ending_) {
        finished_ = true;
        Finish(*ending_);
    }
}

void ListenSession::OnReadDone(bool ok)
{
    if (!ok) {
        end(grpc::Status::OK); // the client is done sending
        return;
    }
    onRequest_(shared_from_this(), std::move(incoming_));
    incoming_.Clear();
    StartRead(&incoming_);
}

void ListenSession::OnWriteDone(bool ok)
{
    const std::lock_guard lock(mutex_);
    writing_ = false;
    if (!ok) {
        outgoing_.clear();
        if (!finished_) {
            finished_ = true;
            Finish(grpc::Status::CANCELLED);
        }
        return;
    }
    outgoing_.pop_front();
    writeNextLocked();
}

void ListenSession::OnDone()
{
    onEnd_(this);
    // Declared outside the lock's scope so that the mutex is released before the last reference
    // can destroy it.
    std::shared_ptr<ListenSession> keep;
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
        keep = std::move(self_);
    }
}

} // namespace merovin::sandbox
