#pragma once

#include "platform/errors/error.h"

#include <string>

namespace merovin {

// A failed SQLite call; the message names the step and carries SQLite's own text.
class SqliteError : public Error {
public:
    explicit SqliteError(const std::string& message) : Error({"sqlite", "failed"}, message) {}
};

} // namespace merovin
