#pragma once

#include "platform/listen_wire/listen.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <memory>
#include <string>

namespace merovin::firestore {

// The stub over the one channel to `address` for the whole run (TLS with the system's roots when `secure`):
// a channel must not go while calls on it still wind down, so channels and stubs are never destroyed (nor is
// gRPC shut down).
google::firestore::v1::Firestore::Stub& listenStubFor(const std::string& address, bool secure);

// The call credentials that carry `token` (none when it is empty): an access token over TLS, a plain
// header to the loopback sandbox.
std::shared_ptr<grpc::CallCredentials> listenCredentialsFor(const std::string& token, bool secure);

} // namespace merovin::firestore
