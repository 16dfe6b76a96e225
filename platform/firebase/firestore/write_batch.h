#pragma once

#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/write.h"

#include <QCoroTask>
#include <vector>

namespace merovin::firestore {

// Writes committed together: all of them or none.
class WriteBatch {
public:
    explicit WriteBatch(Firestore* db) : db_(db) {}

    WriteBatch& set(const DocumentReference& ref, const Map& data, const SetOptions& options = {});
    WriteBatch& update(const DocumentReference& ref, const Map& dottedFields);
    WriteBatch& remove(const DocumentReference& ref);
    // A write with an explicit precondition (e.g. create only when missing).
    WriteBatch& add(Write write);

    std::size_t size() const { return writes_.size(); }
    QCoro::Task<> commit();

private:
    Firestore* db_;
    std::vector<Write> writes_;
    bool committed_ = false;
};

} // namespace merovin::firestore
