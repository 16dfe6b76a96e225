/*
 * Converts queries and documents between the program's own types and the Listen call's protobuf
 * messages. Both go through protobuf's JSON form, so the REST encoders and decoders serve the
 * stream too and the two transports read data alike. Timestamps are copied field by field. A
 * conversion that protobuf refuses throws WireFormatError.
 */
#include "platform/firebase/firestore/listen_codec.h"

#include "platform/firebase/firestore/wire_format.h"
#include "platform/listen_wire/listen.pb.h"

#include <google/protobuf/util/json_util.h>

namespace merovin::firestore {

namespace {

// The caller names the message type, as it cannot be deduced. Parsing uses protobuf's default
// options, which refuse unknown members, so a member the encoder writes and the message lacks is
// an error.
template <typename Message>
Message fromJson(const Json& json)
{
    Message message;
    const auto status = google::protobuf::util::JsonStringToMessage(json.dump(), &message);
    if (!status.ok()) {
        throw WireFormatError("not a Listen message: " + std::string(status.message()));
    }
    return message;
}

Json toJson(const google::protobuf::Message& message)
{
    std::string text;
    const auto status = google::protobuf::util::MessageToJsonString(message, &text);
    if (!status.ok()) {
        throw WireFormatError("a Listen message without JSON form: " + std::string(status.message()));
    }
    // Parsed without exceptions: bad text gives a discarded value, which becomes a WireFormatError
    // like the failure above.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw WireFormatError("a Listen message without JSON form");
    }
    return json;
}

} // namespace

google::firestore::v1::StructuredQuery queryToListenWire(const StructuredQuery& query)
{
    return fromJson<google::firestore::v1::StructuredQuery>(encodeStructuredQuery(query));
}

StructuredQuery queryFromListenWire(const google::firestore::v1::StructuredQuery& query)
{
    return decodeStructuredQuery(toJson(query));
}

google::firestore::v1::Document documentToListenWire(const Document& document)
{
    return fromJson<google::firestore::v1::Document>(encodeDocument(document));
}

Document documentFromListenWire(const google::firestore::v1::Document& document)
{
    Json json = toJson(document);
    if (!json.contains("fields")) {
        json["fields"] = Json::object(); // an empty map has no JSON member
    }
    return decodeDocument(json);
}

Timestamp timestampFromListenWire(const google::protobuf::Timestamp& timestamp)
{
    return Timestamp{timestamp.seconds(), timestamp.nanos()};
}

void timestampToListenWire(const Timestamp& timestamp, google::protobuf::Timestamp& out)
{
    out.set_seconds(timestamp.seconds);
    out.set_nanos(timestamp.nanos);
}

} // namespace merovin::firestore
