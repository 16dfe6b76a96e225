#pragma once

namespace merovin {

// Which wallet a pass preview shows.
enum class PassFace { apple, google };

} // namespace merovin
