/*
 * Translates between the client's Firestore records and the protobuf messages of the Listen
 * stream. Queries and documents cross by way of JSON text, so the REST encoders and decoders serve
 * here too; timestamps, ids and target changes are copied field by field. Outgoing requests are
 * built per target, and incoming responses become one variant. The converters throw when a message
 * does not fit, and only the response path turns that into a value.
 */
#include "platform/listen/listen_codec.h"

#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/json.h"
#include "platform/listen_wire/listen.pb.h"

#include <google/protobuf/util/json_util.h>

namespace merovin::firestore {

namespace {

// Goes through text because protobuf's parser takes a string. By default it rejects members that
// Message does not have, so an unknown field raises WireFormatError instead of being dropped
// unnoticed.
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

// Protobuf's default printing leaves out empty lists and maps and plain fields at their default
// value, so callers must expect members to be missing from the result.
Json toJson(const google::protobuf::Message& message)
{
    std::string text;
    const auto status = google::protobuf::util::MessageToJsonString(message, &text);
    if (!status.ok()) {
        throw WireFormatError("a Listen message without JSON form: " + std::string(status.message()));
    }
    // With exceptions off, a parse failure gives a discarded value, which is then reported as
    // WireFormatError like the failure above.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw WireFormatError("a Listen message without JSON form");
    }
    return json;
}

std::vector<int> idsOf(const google::protobuf::RepeatedField<int32_t>& ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

ListenTargetChange::Kind kindOf(google::firestore::v1::TargetChange::TargetChangeType type)
{
    using Wire = google::firestore::v1::TargetChange;
    switch (type) {
    case Wire::ADD:
        return ListenTargetChange::Kind::add;
    case Wire::REMOVE:
        return ListenTargetChange::Kind::remove;
    case Wire::CURRENT:
        return ListenTargetChange::Kind::current;
    case Wire::RESET:
        return ListenTargetChange::Kind::reset;
    // NO_CHANGE lands here, and so does a number outside the declared set, which a proto3 enum can
    // carry.
    default:
        return ListenTargetChange::Kind::noChange;
    }
}

ListenTargetChange targetChangeFromListenWire(const google::firestore::v1::TargetChange& wire)
{
    ListenTargetChange change;
    change.kind = kindOf(wire.target_change_type());
    change.targetIds = idsOf(wire.target_ids());
    // Without a cause or a read time, the matching members of change keep their initial values.
    if (wire.has_cause()) {
        change.causeCode = wire.cause().code();
        change.causeMessage = wire.cause().message();
    }
    change.resumeToken = wire.resume_token();
    if (wire.has_read_time()) {
        change.readTime = timestampFromListenWire(wire.read_time());
    }
    return change;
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

// Restores the fields member that toJson() drops when the map is empty, so decodeDocument() is
// handed one for a document without fields too.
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
    // No JSON step is needed: both parts are copied as they are, so 1.5 s stays 1 second and
    // 500000000 nanos.
    return Timestamp{timestamp.seconds(), timestamp.nanos()};
}

void timestampToListenWire(const Timestamp& timestamp, google::protobuf::Timestamp& out)
{
    out.set_seconds(timestamp.seconds);
    out.set_nanos(timestamp.nanos);
}

// The query and the document list share a protobuf oneof, so a target carries one or the other. A
// query that is set wins, and target.documents is then not read. Conversion of the query can
// throw, in which case no request is returned.
google::firestore::v1::ListenRequest addTargetRequest(const std::string& database, int targetId,
                                                      const ListenTarget& target, const std::string& resumeToken)
{
    google::firestore::v1::ListenRequest request;
    request.set_database(database);
    google::firestore::v1::Target* wire = request.mutable_add_target();
    wire->set_target_id(targetId);
    if (target.query) {
        google::firestore::v1::Target::QueryTarget* query = wire->mutable_query();
        query->set_parent(target.parent);
        *query->mutable_structured_query() = queryToListenWire(*target.query);
    } else {
        for (const auto& name : target.documents) {
            wire->mutable_documents()->add_documents(name);
        }
    }
    // An empty token leaves the field unset, so the request names no point to go on from.
    if (!resumeToken.empty()) {
        wire->set_resume_token(resumeToken);
    }
    return request;
}

google::firestore::v1::ListenRequest removeTargetRequest(const std::string& database, int targetId)
{
    google::firestore::v1::ListenRequest request;
    request.set_database(database);
    // Fills the same oneof as add_target, so a single request either adds or removes.
    request.set_remove_target(targetId);
    return request;
}

// The response's oneof decides which record is built. Conversion errors end here with their text,
// because ListenCall::OnReadDone runs this on a gRPC thread without a catch of its own; the stream
// then reads on past the bad answer.
ListenAnswer answerFromListenWire(const google::firestore::v1::ListenResponse& response)
{
    using Wire = google::firestore::v1::ListenResponse;
    try {
        switch (response.response_type_case()) {
        case Wire::kTargetChange:
            return targetChangeFromListenWire(response.target_change());
        case Wire::kDocumentChange: {
            const auto& change = response.document_change();
            return ListenDocumentChange{documentFromListenWire(change.document()), idsOf(change.target_ids()),
                                        idsOf(change.removed_target_ids())};
        }
        case Wire::kDocumentDelete:
            // A delete and a remove give the same kind of record: the document's name and the
            // targets it has left.
            return ListenDocumentGone{response.document_delete().document(),
                                      idsOf(response.document_delete().removed_target_ids())};
        case Wire::kDocumentRemove:
            return ListenDocumentGone{response.document_remove().document(),
                                      idsOf(response.document_remove().removed_target_ids())};
        case Wire::kFilter:
            return ListenExistenceFilter{response.filter().target_id(), response.filter().count()};
        case Wire::RESPONSE_TYPE_NOT_SET:
            break;
        }
    } catch (const std::exception& error) {
        return ListenUnreadable{error.what()};
    }
    // Reached when the response has none of its types set; the answer is then empty, not an error.
    return std::monostate{};
}

} // namespace merovin::firestore
