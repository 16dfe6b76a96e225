#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The IANA name of the local zone ("Europe/Ljubljana"); none when the zone database does not know it.
std::optional<QString> deviceTimeZoneName();

} // namespace merovin
