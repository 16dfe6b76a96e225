/*
 * Defines the logging categories and maps some of their names to the tags that mark lines of the
 * main log. mainLogMessage looks up the tag through mainLogTagText and puts it before the message;
 * without a tag the result is empty, which tells the caller that the line does not belong in that
 * log. The lookup is a linear search in a constant table, so it needs no set-up and no lock.
 */
#include "app/log/log_categories.h"

#include <cstring>

// A category without a level starts enabled from debug upwards. QtInfoMsg turns debug off by
// default and QtWarningMsg turns off info as well; logging filter rules can override either.
Q_LOGGING_CATEGORY(lcStartup, "merovin.startup")
Q_LOGGING_CATEGORY(lcStartupLog, "merovin.startup_log")
Q_LOGGING_CATEGORY(lcStartupTiming, "merovin.startup.timing", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLogger, "merovin.logger")
Q_LOGGING_CATEGORY(lcCrash, "merovin.crash")
Q_LOGGING_CATEGORY(lcError, "merovin.error")
Q_LOGGING_CATEGORY(lcUserData, "merovin.user_data")
Q_LOGGING_CATEGORY(lcReader, "merovin.reader")
Q_LOGGING_CATEGORY(lcConfig, "merovin.reader.config")
Q_LOGGING_CATEGORY(lcVas, "merovin.reader.vas")
Q_LOGGING_CATEGORY(lcBridge, "merovin.reader.bridge", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBridgeTrace, "merovin.reader.bridge.trace", QtWarningMsg)
Q_LOGGING_CATEGORY(lcScan, "merovin.scan")
Q_LOGGING_CATEGORY(lcScanResult, "merovin.scan.result")
Q_LOGGING_CATEGORY(lcWedge, "merovin.wedge")
Q_LOGGING_CATEGORY(lcPower, "merovin.power")
Q_LOGGING_CATEGORY(lcUsbPower, "merovin.usb_power")
Q_LOGGING_CATEGORY(lcAuth, "merovin.auth")
Q_LOGGING_CATEGORY(lcEmailLink, "merovin.auth.email_link")
Q_LOGGING_CATEGORY(lcEmailCode, "merovin.auth.email_code")
Q_LOGGING_CATEGORY(lcGoogleAuth, "merovin.auth.google")
Q_LOGGING_CATEGORY(lcAppleAuth, "merovin.auth.apple")
Q_LOGGING_CATEGORY(lcFirebase, "merovin.firebase")
Q_LOGGING_CATEGORY(lcFirestore, "merovin.firestore")
Q_LOGGING_CATEGORY(lcSingleInstance, "merovin.single_instance")
Q_LOGGING_CATEGORY(lcShell, "merovin.shell")
Q_LOGGING_CATEGORY(lcRouter, "merovin.router")
Q_LOGGING_CATEGORY(lcNetwork, "merovin.network")
Q_LOGGING_CATEGORY(lcPasses, "merovin.passes")
Q_LOGGING_CATEGORY(lcMemberships, "merovin.memberships")
Q_LOGGING_CATEGORY(lcMembers, "merovin.members")
Q_LOGGING_CATEGORY(lcTemplates, "merovin.templates")
Q_LOGGING_CATEGORY(lcCompanies, "merovin.companies")
Q_LOGGING_CATEGORY(lcMessaging, "merovin.messaging")
Q_LOGGING_CATEGORY(lcIntegrations, "merovin.integrations")
Q_LOGGING_CATEGORY(lcStaffSessions, "merovin.staff_sessions")
Q_LOGGING_CATEGORY(lcUpdate, "merovin.update")
Q_LOGGING_CATEGORY(lcDates, "merovin.dates")
Q_LOGGING_CATEGORY(lcKit, "merovin.kit")
Q_LOGGING_CATEGORY(lcLocations, "merovin.locations")
Q_LOGGING_CATEGORY(lcDoors, "merovin.doors")
Q_LOGGING_CATEGORY(lcAi, "merovin.ai")

namespace merovin {

namespace {

// One row of the table: the full category name and the tag without its brackets.
struct MainLogArea {
    const char* category;
    const char* tag;
};

// The names repeat those of the definitions above, and nothing ties the two at compile time: a
// category renamed in one place only loses its tag silently. A row covers its exact name and not
// the names below it, so "merovin.reader" gives no tag to "merovin.reader.vas". Tags must stay
// ASCII or Latin-1, as mainLogMessage reads them as such.
constexpr MainLogArea kMainLogAreas[] = {
    {"merovin.startup", "Startup"},
    {"merovin.startup_log", "StartupLog"},
    {"merovin.logger", "MerovinLogger"},
    {"merovin.crash", "Crash"},
    {"merovin.error", "Error"},
    {"merovin.user_data", "UserData"},
    {"merovin.reader", "Reader"},
    {"merovin.reader.config", "Config"},
    {"merovin.scan", "Scan"},
    {"merovin.wedge", "KeyboardWedge"},
    {"merovin.power", "Power"},
    {"merovin.usb_power", "USB power"},
    {"merovin.auth.email_link", "EmailLink"},
    {"merovin.auth.email_code", "EmailCode"},
    {"merovin.auth.google", "GoogleAuth"},
    {"merovin.auth.apple", "AppleAuth"},
    {"merovin.outbox", "Outbox"},
    {"merovin.prefs", "Preferences"},
    {"merovin.ai", "AI"},
};

} // namespace

const char* mainLogTagText(const char* categoryName)
{
    // strcmp must not be given a null pointer, so a missing name is treated as a category without
    // a tag.
    if (categoryName == nullptr) {
        return nullptr;
    }
    for (const MainLogArea& area : kMainLogAreas) {
        if (std::strcmp(area.category, categoryName) == 0) {
            // Points to a string literal, so the caller may keep it and must not free it.
            return area.tag;
        }
    }
    return nullptr;
}

QString mainLogMessage(const char* categoryName, const QString& message)
{
    const char* tag = mainLogTagText(categoryName);
    // An empty result can only mean a missing tag, since an empty message in "merovin.scan" still
    // gives "[Scan] ".
    if (tag == nullptr) {
        return {};
    }
    return QLatin1Char('[') + QLatin1String(tag) + QStringLiteral("] ") + message;
}

QString mainLogMessage(const QLoggingCategory& category, const QString& message)
{
    // Goes by the category's name alone; whether the category is enabled is not looked at here.
    return mainLogMessage(category.categoryName(), message);
}

} // namespace merovin
