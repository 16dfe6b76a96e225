#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/firestore/listen_answer.h"
#include "platform/firebase/firestore/listen_transport.h"
#include "platform/firebase/firestore/structured_query.h"

#include <string>

namespace google::firestore::v1 {
class Document;
class ListenRequest;
class ListenResponse;
class StructuredQuery;
} // namespace google::firestore::v1

namespace google::protobuf {
class Timestamp;
} // namespace google::protobuf

namespace merovin::firestore {

// Converts between the Listen call's messages and the client's records; both follow the REST API's JSON form,
// so each conversion goes through it. A message of the wrong shape throws WireFormatError.
google::firestore::v1::StructuredQuery queryToListenWire(const StructuredQuery& query);
StructuredQuery queryFromListenWire(const google::firestore::v1::StructuredQuery& query);
google::firestore::v1::Document documentToListenWire(const Document& document);
Document documentFromListenWire(const google::firestore::v1::Document& document);
Timestamp timestampFromListenWire(const google::protobuf::Timestamp& timestamp);
void timestampToListenWire(const Timestamp& timestamp, google::protobuf::Timestamp& out);

// The requests that add a target (going on from `resumeToken` when it is not empty) and remove one.
google::firestore::v1::ListenRequest addTargetRequest(const std::string& database, int targetId,
                                                      const ListenTarget& target, const std::string& resumeToken);
google::firestore::v1::ListenRequest removeTargetRequest(const std::string& database, int targetId);
// An answer in the client's terms; one that cannot be read becomes ListenUnreadable.
ListenAnswer answerFromListenWire(const google::firestore::v1::ListenResponse& response);

} // namespace merovin::firestore
