#pragma once

#include <QString>
#include <QtGlobal>

namespace merovin {

// Installs, once, the process's message handler: the info, warning and critical messages of the categories
// with a main-log tag (log_categories.h) go into merovin.log as "[<tag>] <message>", from any thread, cut to
// a bounded length; then the crash hook sees every message, and the handler installed before this one
// writes it to the debug output. Never fails; lines before MerovinLogger::init are dropped.
void installLogMessageHandler();

// Called for every message by the handler, outside any other call of it on the same thread.
using CrashMessageHook = void (*)(QtMsgType, const QMessageLogContext&, const QString&);
void setCrashMessageHook(CrashMessageHook hook);

} // namespace merovin
