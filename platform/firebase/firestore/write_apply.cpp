/*
 * Computes what a write leaves in a document, working on in-memory maps with no I/O.
 * preconditionFailure compares a precondition with the document's existence and update time, and
 * preconditionHolds reduces that to a yes or no. applyWrite does not call either of them, so a
 * caller that needs the condition enforced checks it first. Inside applyWrite the update builds a
 * working map, and the transforms then run on that map in list order.
 */
#include "platform/firebase/firestore/write_apply.h"

#include "platform/firebase/firestore/value_order.h"

#include <algorithm>
#include <limits>

namespace merovin::firestore {

namespace {

Value incremented(const Value* current, const Value& by)
{
    // A missing field or one that is not a number counts as no starting value: incrementing "abc"
    // by 5 stores 5.
    if (!current || !current->isNumber()) {
        return by;
    }
    if (current->isInteger() && by.isInteger()) {
        const int64_t a = current->asInteger();
        const int64_t b = by.asInteger();
        int64_t sum = 0;
        // A sum can only overflow when both operands have the same sign, so the sign of b picks
        // the bound: the int64 maximum plus 1 stays at the maximum.
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        }
        return sum;
    }
    // One double is enough to make the result a double: 2 plus 0.5 gives 2.5.
    return current->asNumber() + by.asNumber();
}

Value transformed(const Value* current, const FieldTransform& transform, Timestamp requestTime)
{
    switch (transform.kind) {
    case FieldTransform::Kind::serverTimestamp:
        return requestTime;
    case FieldTransform::Kind::increment:
        return incremented(current, transform.operands.empty() ? Value(int64_t{0}) : transform.operands.front());
    case FieldTransform::Kind::arrayUnion: {
        Array result = current && current->isArray() ? current->asArray() : Array{};
        for (const auto& element : transform.operands) {
            // The search runs over the growing result, so an element repeated in the operands is
            // appended once: [1] with operands 2, 2 becomes [1, 2]. Duplicates already in the
            // stored array stay.
            if (std::none_of(result.begin(), result.end(), [&](const Value& v) { return valuesEqual(v, element); })) {
                result.push_back(element);
            }
        }
        return result;
    }
    case FieldTransform::Kind::arrayRemove: {
        Array result = current && current->isArray() ? current->asArray() : Array{};
        std::erase_if(result, [&](const Value& v) {
            return std::any_of(transform.operands.begin(), transform.operands.end(),
                               [&](const Value& removed) { return valuesEqual(v, removed); });
        });
        return result;
    }
    }
    return Value();
}

} // namespace

std::optional<PreconditionFailure> preconditionFailure(const Precondition& precondition, bool exists,
                                                       const std::optional<Timestamp>& updateTime)
{
    if (precondition.exists && *precondition.exists != exists) {
        return exists ? PreconditionFailure::exists : PreconditionFailure::missing;
    }
    if (precondition.updateTime) {
        if (!exists) {
            return PreconditionFailure::missing;
        }
        // Both sides are optionals, so an existing document passed without an update time also
        // counts as different.
        if (updateTime != precondition.updateTime) {
            return PreconditionFailure::updateTimeDiffers;
        }
    }
    return std::nullopt;
}

bool preconditionHolds(const Precondition& precondition, const std::optional<Document>& current)
{
    return !preconditionFailure(precondition, current.has_value(),
                                current ? current->updateTime : std::optional<Timestamp>());
}

WriteOutcome applyWrite(const std::optional<Map>& current, const Write& write, Timestamp requestTime)
{
    WriteOutcome outcome;
    if (write.kind == Write::Kind::delete_) {
        // The fields stay unset, which marks the document as deleted, and transforms on a delete
        // are not run.
        return outcome;
    }
    Map fields;
    if (!write.updateMask) {
        fields = write.update.fields;
    } else {
        fields = current.value_or(Map{});
        for (const auto& path : *write.updateMask) {
            if (const Value* value = lookupField(write.update.fields, path)) {
                setField(fields, path, *value);
            } else {
                // A masked path without a value is how a field deletion arrives. Without a mask
                // the old fields are not consulted at all.
                eraseField(fields, path);
            }
        }
    }
    for (const auto& transform : write.transforms) {
        // Reads the working map, so a transform sees the update and the transforms before it:
        // increments of 2 and 3 on a field holding 1 record 3 and then 6. The result is stored in
        // the map first because the next step moves it away.
        Value result = transformed(lookupField(fields, transform.path), transform, requestTime);
        setField(fields, transform.path, result);
        outcome.transformResults.push_back(std::move(result));
    }
    outcome.fields = std::move(fields);
    return outcome;
}

} // namespace merovin::firestore
