#include "app/services/log_categories.h"

#include <cstring>

Q_LOGGING_CATEGORY(lcStartup, "merovin.startup")
Q_LOGGING_CATEGORY(lcCrash, "merovin.crash")
Q_LOGGING_CATEGORY(lcReader, "merovin.reader")
Q_LOGGING_CATEGORY(lcScan, "merovin.scan")
Q_LOGGING_CATEGORY(lcError, "merovin.error")
Q_LOGGING_CATEGORY(lcUserData, "merovin.user_data")
Q_LOGGING_CATEGORY(lcFirebase, "merovin.firebase")
Q_LOGGING_CATEGORY(lcFirestore, "merovin.firestore")
Q_LOGGING_CATEGORY(lcSingleInstance, "merovin.single_instance")

namespace merovin {

namespace {

struct MainLogArea {
    const char* category;
    const char* tag;
};

constexpr MainLogArea kMainLogAreas[] = {
    {"merovin.startup", "Startup"}, {"merovin.crash", "Crash"},       {"merovin.reader", "Reader"},
    {"merovin.scan", "Scan"},       {"merovin.error", "Error"},       {"merovin.user_data", "UserData"},
    {"merovin.outbox", "Outbox"},   {"merovin.prefs", "Preferences"},
};

} // namespace

std::optional<QString> mainLogTag(const char* categoryName)
{
    if (categoryName == nullptr) {
        return std::nullopt;
    }
    for (const MainLogArea& area : kMainLogAreas) {
        if (std::strcmp(area.category, categoryName) == 0) {
            return QString::fromLatin1(area.tag);
        }
    }
    return std::nullopt;
}

} // namespace merovin
