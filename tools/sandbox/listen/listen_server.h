#pragma once

#include "tools/sandbox/listen/listen_evaluator.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <memory>

namespace grpc {
class Server;
} // namespace grpc

namespace merovin::sandbox {

// The document store's streaming Listen call, served over gRPC in plain text on 127.0.0.1 beside the REST
// port, on gRPC's own threads.
class ListenServer {
public:
    ListenServer(const SandboxApp& app, const SandboxOptions& options);
    ~ListenServer();
    ListenServer(const ListenServer&) = delete;
    ListenServer& operator=(const ListenServer&) = delete;

    // Listens on `port` (0: any free); false when it cannot.
    bool start(int port);
    int port() const { return port_; }
    ListenEvaluator& evaluator() { return evaluator_; }

    static constexpr int kShutdownGraceMs = 200;

private:
    class Service;

    ListenEvaluator evaluator_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<grpc::Server> server_;
    int port_ = 0;
};

} // namespace merovin::sandbox
