#pragma once

#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/listener_registration.h"
#include "platform/firebase/firestore/query_spec.h"

#include <QCoroTask>
#include <functional>
#include <string>

namespace merovin::firestore {

class Firestore;
class FirestoreError;

// A query under construction; every step gives a new query.
class Query {
public:
    Query(Firestore* db, QuerySpec spec) : db_(db), spec_(std::move(spec)) {}

    Firestore* firestore() const { return db_; }
    const QuerySpec& spec() const { return spec_; }

    // Operators as the client libraries spell them: "==", "!=", "<", "<=", ">", ">=", "array-contains",
    // "array-contains-any", "in", "not-in". An unknown one throws invalid-argument.
    Query where(const std::string& field, const std::string& op, Value value) const;
    Query where(const FieldPath& field, FieldOperator op, Value value) const;
    // An OR / AND of filters.
    Query where(Filter filter) const;
    Query orderBy(const std::string& field, bool descending = false) const;
    Query orderBy(const FieldPath& field, Direction direction) const;
    Query limit(int count) const;
    Query limitToLast(int count) const;
    Query startAt(Array values) const;
    Query startAfter(Array values) const;
    Query endAt(Array values) const;
    Query endBefore(Array values) const;
    // The cursor at a document: the values of its order-by fields and its name.
    Query startAt(const DocumentSnapshot& document) const;
    Query startAfter(const DocumentSnapshot& document) const;
    Query endAt(const DocumentSnapshot& document) const;
    Query endBefore(const DocumentSnapshot& document) const;

    QCoro::Task<QuerySnapshot> get(Source source = Source::default_) const;
    QCoro::Task<int64_t> count() const;
    ListenerRegistration addSnapshotListener(std::function<void(const QuerySnapshot&)> onSnapshot,
                                             std::function<void(const FirestoreError&)> onError = {},
                                             ListenOptions options = {}) const;

protected:
    Cursor cursorAt(const DocumentSnapshot& document, bool before) const;
    Query withFilter(Filter filter) const;
    Query withLimit(int count, bool fromEnd) const;
    Query withStart(Cursor cursor) const;
    Query withEnd(Cursor cursor) const;

    Firestore* db_;
    QuerySpec spec_;
};

} // namespace merovin::firestore
