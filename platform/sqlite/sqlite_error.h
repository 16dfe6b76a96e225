#pragma once

#include <stdexcept>

namespace merovin {

// A failed SQLite call; the message names the step and carries SQLite's own text.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace merovin
