/*
 * Adds the stored token to a call's metadata as a bearer header.
 */
#include "platform/listen/loopback_token_plugin.h"

namespace merovin::firestore {

LoopbackTokenPlugin::LoopbackTokenPlugin(std::string token) : token_(std::move(token))
{
}

grpc::Status LoopbackTokenPlugin::GetMetadata(grpc::string_ref, grpc::string_ref, const grpc::AuthContext&,
                                              std::multimap<grpc::string, grpc::string>* metadata)
{
    // gRPC metadata keys must be lower case, so the header name is too.
    metadata->emplace("authorization", "Bearer " + token_);
    return grpc::Status::OK;
}

} // namespace merovin::firestore
