#include "platform/listen/grpc_listen_transport.h"

#include "platform/listen/listen_call.h"
#include "platform/listen/listen_channels.h"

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

} // namespace merovin::firestore

// The library's entry: the process's transport, never destroyed. Its name is the one the loader resolves.
extern "C" MEROVIN_LISTEN_EXPORT merovin::firestore::ListenTransport* merovin_listen_transport()
{
    static auto* transport = new merovin::firestore::GrpcListenTransport();
    return transport;
}
