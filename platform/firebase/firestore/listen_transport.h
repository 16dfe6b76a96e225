#pragma once

#include "platform/firebase/firestore/listen_answer.h"
#include "platform/firebase/firestore/structured_query.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace merovin::firestore {

// What one target listens to: documents by full name, or a query below a parent (full name).
struct ListenTarget {
    std::vector<std::string> documents;
    std::string parent;
    std::optional<StructuredQuery> query;
};

// Where and as whom a Listen call is opened.
struct ListenOpening {
    std::string address;  // host:port
    bool secure = false;  // TLS with the system's roots; otherwise plain (the loopback sandbox)
    std::string token;    // the caller's token; empty: nobody is signed in
    std::string database; // the database's resource name, which routes the call and its requests
};

// How a Listen call ended: the call's status code and message, and whether any answer came.
struct ListenEnd {
    static constexpr int kUnimplemented = 12;
    static constexpr int kUnauthenticated = 16;

    int code = 0;
    std::string message;
    bool answered = false;
};

// One run of the Listen call. Requests may be sent from any thread; they go out one after another.
class ListenTransportCall {
public:
    virtual ~ListenTransportCall() = default;
    // Asks for a target, going on from `resumeToken` when it is not empty. Throws WireFormatError for a
    // query the call cannot carry.
    virtual void addTarget(int targetId, const ListenTarget& target, const std::string& resumeToken) = 0;
    virtual void removeTarget(int targetId) = 0;
    // Ends the call; its end is still told.
    virtual void cancel() = 0;
};

// Opens Listen calls. The handlers run on the transport's own threads: `onAnswer` for each answer, then
// `onEnd` once. A call stays alive until it has ended, whoever else holds it.
class ListenTransport {
public:
    using AnswerHandler = std::function<void(ListenAnswer answer)>;
    using EndHandler = std::function<void(ListenEnd end)>;

    virtual ~ListenTransport() = default;
    virtual std::shared_ptr<ListenTransportCall> open(const ListenOpening& opening, AnswerHandler onAnswer,
                                                      EndHandler onEnd) = 0;
};

// The one entry of the library that carries the transport: it returns the process's transport, never null.
using ListenTransportEntry = ListenTransport* (*)();
inline constexpr const char* kListenTransportEntry = "merovin_listen_transport";

} // namespace merovin::firestore
