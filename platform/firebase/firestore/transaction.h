#pragma once

#include "platform/async/completion.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/query.h"
#include "platform/firebase/firestore/write.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QCoroTask>
#include <memory>
#include <string>
#include <vector>

namespace merovin::firestore {

class Firestore;
class FirestoreRest;

// One attempt of Firestore::runTransaction: its reads ask the server inside the transaction (never the
// cache, and nothing read is cached), its writes are held and committed with it. The server begins the
// transaction with its first query (a document read first begins it on its own); reads wait while it begins.
class Transaction {
public:
    Transaction(Firestore* db, std::shared_ptr<FirestoreRest> rest);

    QCoro::Task<DocumentSnapshot> get(DocumentReference ref);
    QCoro::Task<QuerySnapshot> get(Query query);

    Transaction& set(const DocumentReference& ref, const Map& data, const SetOptions& options = {});
    // Fails the commit with not-found when the document does not exist.
    Transaction& update(const DocumentReference& ref, const Map& dottedFields);
    Transaction& remove(const DocumentReference& ref);
    // A write with an explicit precondition (e.g. create only when missing).
    Transaction& add(Write write);

    // Empty until a read has begun the transaction.
    const std::string& id() const { return id_; }
    const std::vector<Write>& writes() const { return writes_; }

private:
    // Waits while a read begins the transaction; true when this read is to begin it (beginning_ is set).
    QCoro::Task<bool> claimBeginning();
    void endBeginning();

    Firestore* db_;
    std::shared_ptr<FirestoreRest> rest_;
    std::string id_;
    bool beginning_ = false;
    Completion<void> begun_;
    std::vector<Write> writes_;
};

} // namespace merovin::firestore
