#pragma once

#include "platform/firebase/firestore/listen_transport.h"

namespace merovin::firestore {

// The Listen transport over gRPC: each call on the channel kept for its address.
class GrpcListenTransport final : public ListenTransport {
public:
    std::shared_ptr<ListenTransportCall> open(const ListenOpening& opening, AnswerHandler onAnswer,
                                              EndHandler onEnd) override;
};

} // namespace merovin::firestore
