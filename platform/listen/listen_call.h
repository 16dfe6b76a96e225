#pragma once

#include "platform/firebase/firestore/listen_transport.h"
#include "platform/listen_wire/listen.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <deque>
#include <memory>
#include <mutex>

namespace merovin::firestore {

// One run of the bidirectional Listen call. Its handlers run on gRPC's threads: `onAnswer` for each answer,
// then `onEnd` once with the call's status and whether any answer came. Requests may be sent from any thread;
// they go out one after another. Kept alive by its owner and by itself until the call has ended.
class ListenCall
    : public grpc::ClientBidiReactor<google::firestore::v1::ListenRequest, google::firestore::v1::ListenResponse>,
      public ListenTransportCall,
      public std::enable_shared_from_this<ListenCall> {
public:
    // `database`: the database's resource name, which routes the call and its requests.
    ListenCall(std::string database, ListenTransport::AnswerHandler onAnswer, ListenTransport::EndHandler onEnd);

    // `credentials`: the caller's token for this call (none when nobody is signed in).
    void start(google::firestore::v1::Firestore::Stub& stub, std::shared_ptr<grpc::CallCredentials> credentials);

    void addTarget(int targetId, const ListenTarget& target, const std::string& resumeToken) override;
    void removeTarget(int targetId) override;
    void cancel() override;

    void OnReadDone(bool ok) override;
    void OnWriteDone(bool ok) override;
    void OnDone(const grpc::Status& status) override;

private:
    void send(google::firestore::v1::ListenRequest request);
    void writeNextLocked();

    std::string database_;
    ListenTransport::AnswerHandler onAnswer_;
    ListenTransport::EndHandler onEnd_;
    grpc::ClientContext context_;
    google::firestore::v1::ListenResponse incoming_;
    std::mutex mutex_;
    std::deque<google::firestore::v1::ListenRequest> outgoing_;
    bool writing_ = false;
    bool done_ = false;
    bool answered_ = false;
    std::shared_ptr<ListenCall> self_; // until OnDone
};

} // namespace merovin::firestore
