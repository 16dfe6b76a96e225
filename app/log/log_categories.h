#pragma once

#include <QLoggingCategory>
#include <QString>

// The application's logging categories, one per subsystem, declared here only. Info, warning and critical
// messages of a category with a main-log tag also reach merovin.log as "[<tag>] <message>"
// (log_message_handler.h); debug messages, and every message of a category without a tag, reach the debug
// output only.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)        // "merovin.startup", tag "Startup"
Q_DECLARE_LOGGING_CATEGORY(lcStartupLog)     // "merovin.startup_log", tag "StartupLog": the start-up log's own lines
Q_DECLARE_LOGGING_CATEGORY(lcStartupTiming)  // "merovin.startup.timing", off unless enabled: first paints
Q_DECLARE_LOGGING_CATEGORY(lcLogger)         // "merovin.logger", tag "MerovinLogger": the main log's own lines
Q_DECLARE_LOGGING_CATEGORY(lcCrash)          // "merovin.crash", tag "Crash"
Q_DECLARE_LOGGING_CATEGORY(lcError)          // "merovin.error", tag "Error": failures of any subsystem
Q_DECLARE_LOGGING_CATEGORY(lcUserData)       // "merovin.user_data", tag "UserData"
Q_DECLARE_LOGGING_CATEGORY(lcReader)         // "merovin.reader", tag "Reader"
Q_DECLARE_LOGGING_CATEGORY(lcConfig)         // "merovin.reader.config", tag "Config": the reader's terminal set-up
Q_DECLARE_LOGGING_CATEGORY(lcVas)            // "merovin.reader.vas", debug output only: the wallet read protocols
Q_DECLARE_LOGGING_CATEGORY(lcBridge)         // "merovin.reader.bridge", debug output only, info and above
Q_DECLARE_LOGGING_CATEGORY(lcBridgeTrace)    // "merovin.reader.bridge.trace", off unless enabled
Q_DECLARE_LOGGING_CATEGORY(lcScan)           // "merovin.scan", tag "Scan"
Q_DECLARE_LOGGING_CATEGORY(lcScanResult)     // "merovin.scan.result", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcWedge)          // "merovin.wedge", tag "KeyboardWedge"
Q_DECLARE_LOGGING_CATEGORY(lcPower)          // "merovin.power", tag "Power"
Q_DECLARE_LOGGING_CATEGORY(lcUsbPower)       // "merovin.usb_power", tag "USB power"
Q_DECLARE_LOGGING_CATEGORY(lcAuth)           // "merovin.auth", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcEmailLink)      // "merovin.auth.email_link", tag "EmailLink"
Q_DECLARE_LOGGING_CATEGORY(lcEmailCode)      // "merovin.auth.email_code", tag "EmailCode"
Q_DECLARE_LOGGING_CATEGORY(lcGoogleAuth)     // "merovin.auth.google", tag "GoogleAuth"
Q_DECLARE_LOGGING_CATEGORY(lcAppleAuth)      // "merovin.auth.apple", tag "AppleAuth"
Q_DECLARE_LOGGING_CATEGORY(lcFirebase)       // "merovin.firebase", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcFirestore)      // "merovin.firestore", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcSingleInstance) // "merovin.single_instance", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcShell)          // "merovin.shell", debug output only: window, shell, tray
Q_DECLARE_LOGGING_CATEGORY(lcRouter)         // "merovin.router", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)        // "merovin.network", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcPasses)         // "merovin.passes", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcMemberships)    // "merovin.memberships", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcMembers)        // "merovin.members", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcTemplates)      // "merovin.templates", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcCompanies)      // "merovin.companies", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcIntegrations)   // "merovin.integrations", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcMessaging)      // "merovin.messaging", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcStaffSessions)  // "merovin.staff_sessions", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)         // "merovin.update", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcDates)          // "merovin.dates", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcKit)            // "merovin.kit", debug output only
Q_DECLARE_LOGGING_CATEGORY(lcLocations)      // "merovin.locations", debug output only: locations, geocoding
Q_DECLARE_LOGGING_CATEGORY(lcDoors)          // "merovin.doors", debug output only: terminals, camera access
Q_DECLARE_LOGGING_CATEGORY(lcAi)             // "merovin.ai", tag "AI": AI drafts and their reports
// Categories of the platform layer that reach merovin.log too: "merovin.outbox" (tag "Outbox", the document
// store's queued writes) and "merovin.prefs" (tag "Preferences").

namespace merovin {

// The tag a category's lines carry in merovin.log ("Startup" for "merovin.startup"), of static storage so
// that callers that may not allocate can use it; nullptr for a category whose output stays in the debug output.
const char* mainLogTagText(const char* categoryName);

// The main-log line of one message of a category: "[" + tag + "] " + message; empty for a category without a tag.
QString mainLogMessage(const char* categoryName, const QString& message);
QString mainLogMessage(const QLoggingCategory& category, const QString& message);

} // namespace merovin
