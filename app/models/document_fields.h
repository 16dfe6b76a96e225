#pragma once

#include "app/models/present_field.h"
#include "platform/errors/error.h"

#include <QString>
#include <optional>
#include <string>

namespace merovin {

// A stored document whose field holds a value of the wrong kind. Its code is {collection, "malformed"};
// the message names the collection, the field and the kind found.
class DocumentFormatError : public Error {
public:
    DocumentFormatError(const std::string& collection, const std::string& field, const std::string& found);

    const std::string& collection() const { return collection_; }
    const std::string& field() const { return field_; }

private:
    std::string collection_;
    std::string field_;
};

// Reads the fields of one document of `collection` strictly: a missing or null field is none, a field
// of another kind is a DocumentFormatError naming the collection and the field. `at` is the path of a
// nested map inside the document ("fiscalization", "items[]"), put before the names of its fields.
// Holds `data` by reference: the map outlives the reader.
class DocumentFields {
public:
    DocumentFields(std::string collection, const firestore::Map& data, std::string at = {})
        : collection_(std::move(collection)), at_(std::move(at)), data_(data)
    {
    }

    // The fields of the map `data` held under `key`.
    DocumentFields nested(const std::string& key, const firestore::Map& data) const;

    const firestore::Value* present(const char* key) const { return presentField(data_, key); }
    std::optional<QString> text(const char* key) const;
    std::optional<qint64> integer(const char* key) const;
    std::optional<double> number(const char* key) const;
    std::optional<bool> flag(const char* key) const;
    // A timestamp, in epoch milliseconds.
    std::optional<qint64> timestampMs(const char* key) const;
    const firestore::Map* map(const char* key) const;
    const firestore::Array* array(const char* key) const;

    // Fails for `key` (a dotted path for a field nested further) holding `value`.
    [[noreturn]] void wrongKind(const std::string& key, const firestore::Value& value) const;

private:
    std::string path(const std::string& key) const { return at_.empty() ? key : at_ + '.' + key; }
    // The value under `key` when present; fails when `holds` says it is of another kind.
    const firestore::Value* ofKind(const char* key, bool (firestore::Value::*holds)() const) const;

    std::string collection_;
    std::string at_;
    const firestore::Map& data_;
};

} // namespace merovin
