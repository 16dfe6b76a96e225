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
// of another kind is a DocumentFormatError naming the collection and the field.
class DocumentFields {
public:
    DocumentFields(std::string collection, const firestore::Map& data) : collection_(std::move(collection)), data_(data)
    {
    }

    const firestore::Value* present(const char* key) const { return presentField(data_, key); }
    std::optional<QString> text(const char* key) const;
    std::optional<qint64> integer(const char* key) const;
    std::optional<double> number(const char* key) const;
    std::optional<bool> flag(const char* key) const;

    // Fails for `key` (a dotted path for a nested field) holding `value`.
    [[noreturn]] void wrongKind(const std::string& key, const firestore::Value& value) const;

private:
    std::string collection_;
    const firestore::Map& data_;
};

} // namespace merovin
