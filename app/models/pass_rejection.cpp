/*
 * Maps each rejection reason to the text shown for it, localized when localizations are given and
 * in fixed English when the pointer is null. The choice is made inside each case, so a new reason
 * needs both texts.
 */
#include "app/models/pass_rejection.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/l10n/texts/scanner_texts.h"

namespace merovin {

QString passRejectionMessage(PassRejectionReason reason, const AppLocalizations* l10n)
{
    switch (reason) {
    case PassRejectionReason::passNotFound:
        return l10n ? texts::scannerPassNotFound(*l10n) : QStringLiteral("Pass not found");
    case PassRejectionReason::passInvalidated:
        return l10n ? texts::scannerPassInvalidated(*l10n) : QStringLiteral("Pass has been invalidated");
    // A pass whose start lies ahead is described as frozen, which fits freezeDates: it moves
    // validFrom to the day the pass resumes.
    case PassRejectionReason::passNotYetValid:
        return l10n ? texts::scannerPassFrozen(*l10n) : QStringLiteral("Pass is frozen");
    case PassRejectionReason::passExpired:
        return l10n ? texts::scannerPassExpired(*l10n) : QStringLiteral("Pass expired");
    case PassRejectionReason::arrivalLimitReached:
        return l10n ? texts::arrivalLimitReached(*l10n) : QStringLiteral("Arrival limit reached");
    case PassRejectionReason::dailyLimitExceeded:
        return l10n ? texts::scannerErrorDailyLimitExceeded(*l10n) : QStringLiteral("Daily entrance limit exceeded");
    case PassRejectionReason::databaseError:
        return l10n ? texts::scannerDatabaseError(*l10n) : QStringLiteral("Connection error — please try again");
    case PassRejectionReason::otherTemplate:
        return l10n ? texts::passFromOtherTemplate(*l10n) : QStringLiteral("Pass from another template");
    }
    // Reached only by a value that matches no case above, which then yields an empty message.
    return {};
}

} // namespace merovin
