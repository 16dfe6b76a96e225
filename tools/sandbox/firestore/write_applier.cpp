/*
 * Computes what one write leaves of its document, without storing anything itself. applyWrite
 * first tests the precondition against the current state, then returns early for a delete, then
 * checks the values and lets firestore::applyWrite do the work. The checks report failure by
 * throwing DocumentServiceError, so a result that is returned has passed all of them.
 */
#include "tools/sandbox/firestore/write_applier.h"

#include "tools/sandbox/firestore/document_service_error.h"

namespace merovin::sandbox {

using firestore::FieldTransform;
using firestore::Value;

namespace {

// Turns the failure kind into the HTTP status and error name that callers see; no failure means a
// plain return.
void checkPrecondition(const firestore::Write& write, const std::optional<StoredDocument>& current)
{
    const firestore::Precondition& pre = write.currentDocument;
    const auto failure = firestore::preconditionFailure(pre, current.has_value(),
                                                        current ? std::optional(current->updateTime) : std::nullopt);
    if (!failure) {
        return;
    }
    const std::string& name = write.documentName();
    switch (*failure) {
    case firestore::PreconditionFailure::missing:
        throw DocumentServiceError(404, "NOT_FOUND", "No document to update: " + name);
    case firestore::PreconditionFailure::exists:
        throw DocumentServiceError(409, "ALREADY_EXISTS", "Document already exists: " + name);
    case firestore::PreconditionFailure::updateTimeDiffers:
        // Dereferences both current and pre.updateTime, so it relies on preconditionFailure
        // reporting this case only when a document and a required time are both present.
        throw DocumentServiceError(400, "FAILED_PRECONDITION",
                                   "the stored version (" + current->updateTime.toRfc3339() +
                                       ") does not match the required base version (" + pre.updateTime->toRfc3339() +
                                       ")");
    }
}

void checkValues(const firestore::Write& write)
{
    for (const auto& entry : write.update.fields) {
        if (entry.value.containsSentinel()) {
            throw DocumentServiceError::invalidArgument("a field value cannot be a sentinel");
        }
    }
    for (const FieldTransform& transform : write.transforms) {
        // The emptiness test must come before front(), which is undefined on an empty list.
        if (transform.kind == FieldTransform::Kind::increment && !transform.operands.empty() &&
            !transform.operands.front().isNumber()) {
            throw DocumentServiceError::invalidArgument("increment needs a number");
        }
    }
}

bool isArrayOperation(const FieldTransform& transform)
{
    return transform.kind == FieldTransform::Kind::arrayUnion || transform.kind == FieldTransform::Kind::arrayRemove;
}

} // namespace

AppliedWrite applyWrite(const firestore::Write& write, const std::optional<StoredDocument>& current,
                        const firestore::Timestamp& commitTime)
{
    // Runs ahead of the delete branch, so deletes are held to their preconditions too.
    checkPrecondition(write, current);
    // The empty outcome carries no fields, which stands for a deleted document. Values and
    // transforms are not looked at for a delete.
    if (write.kind == firestore::Write::Kind::delete_) {
        return {};
    }
    checkValues(write);
    AppliedWrite applied =
        firestore::applyWrite(current ? std::optional(current->fields) : std::nullopt, write, commitTime);
    // Results sit at the same index as their transforms; the double bound keeps the loop inside
    // both lists should their lengths differ. With an increment followed by an arrayUnion, result
    // 0 keeps its number and result 1 becomes null.
    for (std::size_t i = 0; i < write.transforms.size() && i < applied.transformResults.size(); ++i) {
        if (isArrayOperation(write.transforms[i])) {
            applied.transformResults[i] = Value();
        }
    }
    return applied;
}

} // namespace merovin::sandbox
