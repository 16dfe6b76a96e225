#pragma once

#include <QCoroTask>
#include <functional>
#include <string>

namespace merovin::firestore {

// A request for another service that waits in the outbox beside the document writes of its user: stored
// as given, kept across runs, and handed in order (among the relays) to the sender registered for its kind.
struct OutboxRelay {
    std::string kind;    // names its sender
    std::string payload; // the sender's own data

    bool operator==(const OutboxRelay&) const = default;
};

// What became of one relay: it arrived (or the service already had it), it waits for a later try, or the
// service refused it for good (dropped).
enum class RelayDelivery { delivered, later, refused };

using RelaySender = std::function<QCoro::Task<RelayDelivery>(std::string payload)>;

} // namespace merovin::firestore
