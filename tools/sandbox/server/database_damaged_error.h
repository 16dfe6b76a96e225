#pragma once

#include <stdexcept>
#include <string>

namespace merovin::sandbox {

// The sandbox's database failed its integrity check at start (or could not be opened at all); what() is
// one line naming the file and the problem.
class DatabaseDamagedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace merovin::sandbox
