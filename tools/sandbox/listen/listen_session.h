#pragma once

#include "platform/listen_wire/listen.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace merovin::sandbox {

// One client's Listen stream on the server side. Requests go to `onRequest` and the stream's end to `onEnd`,
// both on gRPC's threads; answers may be pushed from any thread and go out in order. Lives until the call is
// done.
class ListenSession
    : public grpc::ServerBidiReactor<google::firestore::v1::ListenRequest, google::firestore::v1::ListenResponse>,
      public std::enable_shared_from_this<ListenSession> {
public:
    using RequestHandler =
        std::function<void(const std::shared_ptr<ListenSession>&, google::firestore::v1::ListenRequest)>;
    using EndHandler = std::function<void(const ListenSession*)>;

    // Starts reading; the session keeps itself alive until the call is done.
    static ListenSession* open(grpc::CallbackServerContext* context, RequestHandler onRequest, EndHandler onEnd);

    // The caller's ID token as the call carried it (empty: none).
    const std::string& token() const { return token_; }
    void push(google::firestore::v1::ListenResponse response);
    // Ends the call with `status` once the answers pushed so far are out.
    void end(grpc::Status status);

    void OnReadDone(bool ok) override;
    void OnWriteDone(bool ok) override;
    void OnDone() override;

    ListenSession(RequestHandler onRequest, EndHandler onEnd)
        : onRequest_(std::move(onRequest)), onEnd_(std::move(onEnd))
    {
    }

private:
    void writeNextLocked();

    RequestHandler onRequest_;
    EndHandler onEnd_;
    std::string token_;
    google::firestore::v1::ListenRequest incoming_;
    std::mutex mutex_;
    std::deque<google::firestore::v1::ListenResponse> outgoing_;
    bool writing_ = false;
    bool finished_ = false;
    std::optional<grpc::Status> ending_;
    std::shared_ptr<ListenSession> self_;
};

} // namespace merovin::sandbox
