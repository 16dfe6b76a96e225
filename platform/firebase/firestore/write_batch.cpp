/*
 * Collects writes in call order and hands them to the Firestore object in a single commit, after
 * which the batch is spent. The builders' std::invalid_argument is turned into FirestoreError.
 */
#include "platform/firebase/firestore/write_batch.h"

#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/write_builder.h"

namespace merovin::firestore {

WriteBatch& WriteBatch::set(const DocumentReference& ref, const Map& data, const SetOptions& options)
{
    try {
        // A builder that throws does so before push_back, so the batch keeps its earlier writes
        // unchanged.
        writes_.push_back(makeSetWrite(ref.name(), data, options));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
    return *this;
}

WriteBatch& WriteBatch::update(const DocumentReference& ref, const Map& dottedFields)
{
    try {
        writes_.push_back(makeUpdateWrite(ref.name(), dottedFields));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
    return *this;
}

WriteBatch& WriteBatch::remove(const DocumentReference& ref)
{
    writes_.push_back(makeDeleteWrite(ref.name()));
    return *this;
}

WriteBatch& WriteBatch::add(Write write)
{
    writes_.push_back(std::move(write));
    return *this;
}

QCoro::Task<> WriteBatch::commit()
{
    if (committed_) {
        throw FirestoreError("failed-precondition", "A write batch can only be committed once.");
    }
    // Set before the hand-over, since writes_ is moved out: a second call throws even when the
    // first commit failed.
    committed_ = true;
    return db_->commit(std::move(writes_));
}

} // namespace merovin::firestore
