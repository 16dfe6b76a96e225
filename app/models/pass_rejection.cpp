#include "app/models/pass_rejection.h"

#include "app/l10n/app_localizations.h"

namespace merovin {

QString passRejectionMessage(PassRejectionReason reason, const AppLocalizations* l10n)
{
    switch (reason) {
    case PassRejectionReason::passNotFound:
        return l10n ? l10n->scannerPassNotFound() : QStringLiteral("Pass not found");
    case PassRejectionReason::passInvalidated:
        return l10n ? l10n->scannerPassInvalidated() : QStringLiteral("Pass has been invalidated");
    case PassRejectionReason::passNotYetValid:
        return l10n ? l10n->scannerPassFrozen() : QStringLiteral("Pass is frozen");
    case PassRejectionReason::passExpired:
        return l10n ? l10n->scannerPassExpired() : QStringLiteral("Pass expired");
    case PassRejectionReason::arrivalLimitReached:
        return l10n ? l10n->arrivalLimitReached() : QStringLiteral("Arrival limit reached");
    case PassRejectionReason::dailyLimitExceeded:
        return l10n ? l10n->scannerErrorDailyLimitExceeded() : QStringLiteral("Daily entrance limit exceeded");
    case PassRejectionReason::databaseError:
        return l10n ? l10n->scannerDatabaseError() : QStringLiteral("Connection error — please try again");
    case PassRejectionReason::otherTemplate:
        return l10n ? l10n->passFromOtherTemplate() : QStringLiteral("Pass from another template");
    }
    return {};
}

} // namespace merovin
