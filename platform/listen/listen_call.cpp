/*
 * Drives one bidirectional Listen stream through gRPC's callback API. Reads form a chain, each
 * successful one handing its answer on and starting the next, while requests wait in a queue that
 * lets one write out at a time. The mutex guards the queue and the flags, and the handlers are
 * called without holding it.
 */
#include "platform/listen/listen_call.h"

#include "platform/listen/listen_codec.h"

namespace merovin::firestore {

ListenCall::ListenCall(std::string database, ListenTransport::AnswerHandler onAnswer, ListenTransport::EndHandler onEnd)
    : database_(std::move(database)), onAnswer_(std::move(onAnswer)), onEnd_(std::move(onEnd))
{
}

void ListenCall::start(google::firestore::v1::Firestore::Stub& stub, std::shared_ptr<grpc::CallCredentials> credentials)
{
    // gRPC keeps only a raw pointer to the reactor, so this reference holds it until OnDone. A
    // shared_ptr must already own the call here.
    self_ = shared_from_this();
    context_.AddMetadata("google-cloud-resource-prefix", database_);
    if (credentials) {
        context_.set_credentials(std::move(credentials));
    }
    stub.async()->Listen(&context_, this);
    StartRead(&incoming_);
    {
        const std::lock_guard lock(mutex_);
        // Sends what was queued before start(); until self_ is set, writeNextLocked() holds
        // requests back.
        writeNextLocked();
    }
    StartCall();
}

void ListenCall::addTarget(int targetId, const ListenTarget& target, const std::string& resumeToken)
{
    send(addTargetRequest(database_, targetId, target, resumeToken));
}

void ListenCall::removeTarget(int targetId)
{
    send(removeTargetRequest(database_, targetId));
}

void ListenCall::send(google::firestore::v1::ListenRequest request)
{
    const std::lock_guard lock(mutex_);
    if (done_) {
        return;
    }
    outgoing_.push_back(std::move(request));
    writeNextLocked();
}

void ListenCall::writeNextLocked()
{
    if (writing_ || outgoing_.empty() || !self_) {
        return;
    }
    writing_ = true;
    // gRPC may use the request until OnWriteDone, so it stays at the front until then; push_back
    // on a deque does not move it.
    StartWrite(&outgoing_.front());
}

void ListenCall::cancel()
{
    context_.TryCancel();
}

void ListenCall::OnReadDone(bool ok)
{
    if (!ok) {
        return; // the call is ending: OnDone follows
    }
    {
        const std::lock_guard lock(mutex_);
        answered_ = true;
    }
    // Converted before Clear() and the next read, which reuse the same buffer.
    onAnswer_(answerFromListenWire(incoming_));
    incoming_.Clear();
    StartRead(&incoming_);
}

void ListenCall::OnWriteDone(bool ok)
{
    const std::lock_guard lock(mutex_);
    writing_ = false;
    if (!ok) {
        outgoing_.clear();
        return;
    }
    outgoing_.pop_front();
    writeNextLocked();
}

void ListenCall::OnDone(const grpc::Status& status)
{
    bool answered = false;
    std::shared_ptr<ListenCall> keep;
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
        answered = answered_;
        // Moved out so that the object can go only when this function returns, after the lock is
        // released and onEnd_ has run.
        keep = std::move(self_);
    }
    onEnd_(ListenEnd{static_cast<int>(status.error_code()), status.error_message(), answered});
}

} // namespace merovin::firestore
