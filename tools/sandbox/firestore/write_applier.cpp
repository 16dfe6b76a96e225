#include "tools/sandbox/firestore/write_applier.h"

#include "platform/firebase/firestore/value_order.h"
#include "platform/json/field_path.h"
#include "tools/sandbox/firestore/firestore_error.h"

#include <algorithm>
#include <limits>

namespace merovin::sandbox {

using firestore::Array;
using firestore::FieldTransform;
using firestore::Value;

namespace {

Value addNumbers(const Value& base, const Value& by)
{
    if (base.isInteger() && by.isInteger()) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(base.asInteger(), by.asInteger(), &sum)) {
            return by.asInteger() > 0 ? std::numeric_limits<std::int64_t>::max()
                                      : std::numeric_limits<std::int64_t>::min();
        }
        return sum;
    }
    return base.asNumber() + by.asNumber();
}

bool containsValue(const Array& values, const Value& value)
{
    return std::any_of(values.begin(), values.end(),
                       [&](const Value& element) { return firestore::valuesEqual(element, value); });
}

void checkPrecondition(const firestore::Write& write, const std::optional<StoredDocument>& current)
{
    const firestore::Precondition& pre = write.currentDocument;
    const std::string& name = write.documentName();
    if (pre.exists) {
        if (*pre.exists && !current) {
            throw FirestoreError(404, "NOT_FOUND", "No document to update: " + name);
        }
        if (!*pre.exists && current) {
            throw FirestoreError(409, "ALREADY_EXISTS", "Document already exists: " + name);
        }
    }
    if (pre.updateTime) {
        if (!current) {
            throw FirestoreError(404, "NOT_FOUND", "No document to update: " + name);
        }
        if (current->updateTime != *pre.updateTime) {
            throw FirestoreError(400, "FAILED_PRECONDITION",
                                 "the stored version (" + current->updateTime.toRfc3339()
                                     + ") does not match the required base version (" + pre.updateTime->toRfc3339()
                                     + ")");
        }
    }
}

} // namespace

Value applyTransform(const FieldTransform& transform, const Value* current, const firestore::Timestamp& commitTime)
{
    switch (transform.kind) {
    case FieldTransform::Kind::ServerTimestamp:
        return commitTime;
    case FieldTransform::Kind::Increment: {
        const Value& by = transform.operands.empty() ? Value(std::int64_t{0}) : transform.operands.front();
        if (!by.isNumber()) {
            throw FirestoreError::invalidArgument("increment needs a number");
        }
        return current && current->isNumber() ? addNumbers(*current, by) : by;
    }
    case FieldTransform::Kind::ArrayUnion: {
        Array result = current && current->isArray() ? current->asArray() : Array{};
        for (const Value& element : transform.operands) {
            if (!containsValue(result, element)) {
                result.push_back(element);
            }
        }
        return result;
    }
    case FieldTransform::Kind::ArrayRemove: {
        Array result;
        if (current && current->isArray()) {
            for (const Value& element : current->asArray()) {
                if (!containsValue(transform.operands, element)) {
                    result.push_back(element);
                }
            }
        }
        return result;
    }
    }
    return Value();
}

AppliedWrite applyWrite(const firestore::Write& write, const std::optional<StoredDocument>& current,
                        const firestore::Timestamp& commitTime)
{
    checkPrecondition(write, current);
    AppliedWrite applied;
    if (write.kind == firestore::Write::Kind::Delete) {
        return applied;
    }
    for (const auto& entry : write.update.fields) {
        if (entry.value.containsSentinel()) {
            throw FirestoreError::invalidArgument("a field value cannot be a sentinel");
        }
    }
    firestore::Map fields;
    if (write.updateMask) {
        fields = current ? current->fields : firestore::Map();
        for (const firestore::FieldPath& path : *write.updateMask) {
            if (const Value* value = firestore::lookupField(write.update.fields, path)) {
                firestore::setField(fields, path, *value);
            } else {
                firestore::eraseField(fields, path);
            }
        }
    } else {
        fields = write.update.fields;
    }
    for (const FieldTransform& transform : write.transforms) {
        Value result = applyTransform(transform, firestore::lookupField(fields, transform.path), commitTime);
        const bool arrayOperation =
            transform.kind == FieldTransform::Kind::ArrayUnion || transform.kind == FieldTransform::Kind::ArrayRemove;
        applied.transformResults.push_back(arrayOperation ? Value() : result);
        firestore::setField(fields, transform.path, std::move(result));
    }
    applied.fields = std::move(fields);
    return applied;
}

} // namespace merovin::sandbox
