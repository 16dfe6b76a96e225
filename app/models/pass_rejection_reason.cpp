/*
 * Converts a refusal reason to its stored text and back through a single name table, so the two
 * directions agree.
 */
#include "app/models/pass_rejection_reason.h"

#include <array>

namespace merovin {

namespace {

// Indexed by the enum's numeric value, so the entries must keep its declaration order: passExpired
// is 3 and reads kNames[3].
constexpr std::array<const char*, 8> kNames = {"passNotFound",  "passInvalidated",     "passNotYetValid",
                                               "passExpired",   "arrivalLimitReached", "dailyLimitExceeded",
                                               "databaseError", "otherTemplate"};

} // namespace

QString passRejectionReasonName(PassRejectionReason reason)
{
    return QString::fromLatin1(kNames[static_cast<std::size_t>(reason)]);
}

std::optional<PassRejectionReason> passRejectionReasonFromName(const QString& name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i])) {
            return static_cast<PassRejectionReason>(i);
        }
    }
    return std::nullopt;
}

} // namespace merovin
