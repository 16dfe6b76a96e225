#include "platform/listen/grpc_listen_transport.h"

#include "platform/listen/listen_call.h"
#include "platform/listen/listen_channels.h"
#include "platform/listen/listen_codec.h"

#include <exception>
#include <grpc/grpc.h>

#ifdef _WIN32
#define MEROVIN_LISTEN_EXPORT __declspec(dllexport)
#else
#define MEROVIN_LISTEN_EXPORT __attribute__((visibility("default")))
#endif

namespace merovin::firestore {

std::shared_ptr<ListenTransportCall> GrpcListenTransport::open(const ListenOpening& opening, AnswerHandler onAnswer,
                                                               EndHandler onEnd)
{
    auto call = std::make_shared<ListenCall>(opening.database, std::move(onAnswer), std::move(onEnd));
    call->start(listenStubFor(opening.address, opening.secure), listenCredentialsFor(opening.token, opening.secure));
    return call;
}

namespace {

// What every first call pays once, paid where the library loads (a worker) rather than on the caller's
// thread: gRPC's start (kept running, as its channels are) and the JSON conversions' type tables.
void prepareOnce()
{
    grpc_init();
    try {
        const google::firestore::v1::StructuredQuery query = queryToListenWire(StructuredQuery{});
        const Document document = documentFromListenWire(google::firestore::v1::Document{});
        static_cast<void>(query);
        static_cast<void>(document);
    } catch (const std::exception&) {
        // Only a head start: the first call builds the tables instead.
    }
}

} // namespace

} // namespace merovin::firestore

// The library's entry: the process's transport, never destroyed. Its name is the one the loader resolves.
extern "C" MEROVIN_LISTEN_EXPORT merovin::firestore::ListenTransport* merovin_listen_transport()
{
    static auto* transport = [] {
        merovin::firestore::prepareOnce();
        return new merovin::firestore::GrpcListenTransport();
    }();
    return transport;
}
