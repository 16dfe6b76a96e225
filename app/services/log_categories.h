#pragma once

#include <QLoggingCategory>
#include <QString>
#include <optional>

// The application's logging areas. Output of an area that has a main-log tag also reaches merovin.log as
// "[<tag>] <message>" (see log_message_handler.h); the other areas reach the debug output only.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)        // "merovin.startup", tag "Startup"
Q_DECLARE_LOGGING_CATEGORY(lcCrash)          // "merovin.crash", tag "Crash"
Q_DECLARE_LOGGING_CATEGORY(lcReader)         // "merovin.reader", tag "Reader"
Q_DECLARE_LOGGING_CATEGORY(lcScan)           // "merovin.scan", tag "Scan"
Q_DECLARE_LOGGING_CATEGORY(lcError)          // "merovin.error", tag "Error"
Q_DECLARE_LOGGING_CATEGORY(lcUserData)       // "merovin.user_data", tag "UserData"
Q_DECLARE_LOGGING_CATEGORY(lcFirebase)       // "merovin.firebase", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcFirestore)      // "merovin.firestore", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance) // "merovin.single_instance", debug output only
// Areas of the platform layer that reach merovin.log too: "merovin.outbox" (tag "Outbox", the document
// store's queued writes) and "merovin.prefs" (tag "Preferences").

namespace merovin {

// The tag a category's lines carry in merovin.log ("Startup" for "merovin.startup"); nullopt for a
// category whose output stays in the debug output.
std::optional<QString> mainLogTag(const char* categoryName);

} // namespace merovin
