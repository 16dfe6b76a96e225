#pragma once

#include <QString>

namespace merovin::test {

// The build's output folder (the executable, its libraries and `data`).
QString binDirectory();
QString sourceDirectory();

} // namespace merovin::test
