/*
 * Serves the Listen call over gRPC by opening a ListenSession for each stream and passing its
 * requests and its end to the one ListenEvaluator. The evaluator is declared before the service
 * and the gRPC server, so it is built first and destroyed last, and the references held by the
 * service and the session callbacks stay valid.
 */
#include "tools/sandbox/listen/listen_server.h"

#include "platform/listen_wire/listen.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <chrono>

namespace merovin::sandbox {

class ListenServer::Service : public google::firestore::v1::Firestore::CallbackService {
public:
    explicit Service(ListenEvaluator& evaluator) : evaluator_(evaluator) {}

    grpc::ServerBidiReactor<google::firestore::v1::ListenRequest, google::firestore::v1::ListenResponse>*
    Listen(grpc::CallbackServerContext* context) override
    {
        ListenEvaluator* evaluator = &evaluator_;
        return ListenSession::open(
            context,
            [evaluator](const std::shared_ptr<ListenSession>& session, google::firestore::v1::ListenRequest request) {
                evaluator->request(session, std::move(request));
            },
            [evaluator](const ListenSession* session) { evaluator->sessionEnded(session); });
    }

private:
    ListenEvaluator& evaluator_;
};

ListenServer::ListenServer(const SandboxApp& app, const SandboxOptions& options)
    : evaluator_(app, options), service_(std::make_unique<Service>(evaluator_))
{
}

ListenServer::~ListenServer()
{
    // server_ stays null when start() was not called or failed, and then there is nothing to shut
    // down.
    if (server_) {
        // Streams never end by themselves: after a moment they are cancelled.
        server_->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(kShutdownGraceMs));
    }
}

bool ListenServer::start(int port)
{
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:" + std::to_string(port), grpc::InsecureServerCredentials(), &port_);
    builder.RegisterService(service_.get());
    server_ = builder.BuildAndStart();
    // gRPC writes the bound port to port_ during BuildAndStart(), and a failed bind leaves no
    // positive port there.
    return server_ != nullptr && port_ > 0;
}

} // namespace merovin::sandbox
