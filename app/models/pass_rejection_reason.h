#pragma once

#include <QString>
#include <optional>

namespace merovin {

// Why a scan was refused; the order is the index, the member name is what scan events store.
enum class PassRejectionReason {
    passNotFound,
    passInvalidated,
    passNotYetValid,
    passExpired,
    arrivalLimitReached,
    dailyLimitExceeded,
    databaseError,
    otherTemplate,
};

// The member name ("passExpired").
QString passRejectionReasonName(PassRejectionReason reason);
// The member named `name`; none for any other text.
std::optional<PassRejectionReason> passRejectionReasonFromName(const QString& name);

} // namespace merovin
