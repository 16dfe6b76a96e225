#pragma once

#include "platform/listen_wire/listen.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace merovin::firestore {

// One run of the bidirectional Listen call. Its handlers run on gRPC's threads: `onResponse` for each answer,
// then `onEnd` once with the call's status and whether any answer came. Requests may be sent from any thread;
// they go out one after another. Kept alive by its owner and by itself until the call has ended.
class ListenCall
    : public grpc::ClientBidiReactor<google::firestore::v1::ListenRequest, google::firestore::v1::ListenResponse>,
      public std::enable_shared_from_this<ListenCall> {
public:
    using ResponseHandler = std::function<void(google::firestore::v1::ListenResponse)>;
    using EndHandler = std::function<void(grpc::Status status, bool answered)>;

    ListenCall(ResponseHandler onResponse, EndHandler onEnd);

    // `credentials`: the caller's token for this call (none when nobody is signed in); `database`: the
    // database's resource name, which routes the call.
    void start(google::firestore::v1::Firestore::Stub& stub, std::shared_ptr<grpc::CallCredentials> credentials,
               const std::string& database);
    void send(google::firestore::v1::ListenRequest request);
    // Ends the call; onEnd still follows.
    void cancel();

    void OnReadDone(bool ok) override;
    void OnWriteDone(bool ok) override;
    void OnDone(const grpc::Status& status) override;

private:
    void writeNextLocked();

    ResponseHandler onResponse_;
    EndHandler onEnd_;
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
