#pragma once

#include <QLoggingCategory>

namespace merovin {

// The reader bridge's development traces (debug) and its console mirror (info).
Q_DECLARE_LOGGING_CATEGORY(readerBridgeDebug)
Q_DECLARE_LOGGING_CATEGORY(readerBridgeOutput)

} // namespace merovin
