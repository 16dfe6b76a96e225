#pragma once

#include <grpcpp/grpcpp.h>
#include <grpcpp/security/credentials.h>

#include <string>

namespace merovin::firestore {

// Hands the caller's token to a call over the loopback sandbox, which has no TLS.
class LoopbackTokenPlugin : public grpc::MetadataCredentialsPlugin {
public:
    explicit LoopbackTokenPlugin(std::string token);
    bool IsBlocking() const override { return false; }
    grpc::Status GetMetadata(grpc::string_ref serviceUrl, grpc::string_ref methodName,
                             const grpc::AuthContext& channelAuthContext,
                             std::multimap<grpc::string, grpc::string>* metadata) override;

private:
    std::string token_;
};

} // namespace merovin::firestore
