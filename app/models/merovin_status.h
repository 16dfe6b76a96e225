#pragma once

namespace merovin {

// The status of a pass as the kit shows it.
enum class MerovinStatus { valid, invalid, expired, frozen, outOfHours };

} // namespace merovin
