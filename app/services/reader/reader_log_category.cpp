/*
 * Bridge debug traces stay off by default until logging rules enable them.
 */
#include "app/services/reader/reader_log_category.h"

namespace merovin {

Q_LOGGING_CATEGORY(readerBridgeDebug, "KestruneCliBridge.debug", QtWarningMsg)
Q_LOGGING_CATEGORY(readerBridgeOutput, "KestruneCliBridge", QtInfoMsg)

} // namespace merovin
