#pragma once

#include <QString>

namespace merovin {

// Installs, once, the message handler that writes the output of the logging areas with a main-log tag
// (log_categories.h) into merovin.log as "[<tag>] <message>", from any thread, before handing every
// message on to the handler installed before it. Never fails; lines before MerovinLogger::init are dropped.
void installMainLogRouting();

// The main-log line of one message of `categoryName` ("[Startup] text"); empty for an area without a tag.
QString mainLogMessage(const char* categoryName, const QString& message);

} // namespace merovin
