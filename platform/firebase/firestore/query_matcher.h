#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/firestore/structured_query.h"

#include <optional>
#include <string>
#include <vector>

namespace merovin::firestore {

// The value a query sees at path: the document's own reference for "__name__".
std::optional<Value> queryFieldValue(const Document& document, const FieldPath& path);

bool matchesFilter(const Document& document, const Filter& filter);

// True when document lies in the collection(s) the query reads, below parent (the full resource name
// of the parent document or of the documents root).
bool inQueryScope(const std::string& parent, const std::vector<CollectionSelector>& from,
                  const std::string& documentName);

// The order the results follow: the explicit orders, then inequality fields not yet ordered, then
// "__name__", the added ones in the direction of the last explicit order.
std::vector<Order> effectiveOrderBy(const StructuredQuery& query);

// Documents lacking an ordered field are not results.
bool hasOrderFields(const Document& document, const std::vector<Order>& orders);
int compareDocuments(const Document& a, const Document& b, const std::vector<Order>& orders);

// Where document lies against a cursor: <0 before the cursor's values, 0 on them, >0 after.
int compareToCursor(const Document& document, const Cursor& cursor, const std::vector<Order>& orders);

// Scope, filter, order fields present (no cursors, offset or limit).
bool matchesQuery(const std::string& parent, const StructuredQuery& query, const Document& document);

// The steps after matching: cursors, order, offset, limit and select over documents that match.
std::vector<Document> orderAndLimit(const StructuredQuery& query, std::vector<Document> matched);

// The whole query over candidate documents: scope, filter, order, cursors, offset, limit and select.
std::vector<Document> runStructuredQuery(const std::string& parent, const StructuredQuery& query,
                                         std::vector<Document> candidates);

} // namespace merovin::firestore
