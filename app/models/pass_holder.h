#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The holder of a pass as an activity row needs it.
struct PassHolder {
    std::optional<QString> memberId;
    std::optional<QString> name;
};

} // namespace merovin
