/*
 * Turns draft values into localized review lines. Each function is a pure mapping in which
 * unmatched cases end in a default text.
 */
#include "app/screens/templates/template_review_texts.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/review_texts.h"
#include "app/models/template_wizard_rules.h"

namespace merovin {

QString reviewSubtypeText(const AppLocalizations& texts, LoyaltySubtype subtype)
{
    switch (subtype) {
    case LoyaltySubtype::points:
        return texts::reviewPointsOnly(texts);
    case LoyaltySubtype::stamps:
        return texts::reviewStampsOnly(texts);
    case LoyaltySubtype::both:
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enum.
        break;
    }
    return texts::reviewPointsAndStamps(texts);
}

QString reviewBarcodeText(const AppLocalizations& texts, const QString& barcodeType)
{
    if (barcodeType == QLatin1String("code128")) {
        return texts::barcodeCode128(texts);
    }
    if (barcodeType == QLatin1String("pdf417")) {
        return texts::barcodePdf417(texts);
    }
    if (barcodeType == QLatin1String("azteccode")) {
        return texts::barcodeAztec(texts);
    }
    // Any other value, an empty one included, is shown as a QR code; the comparisons are
    // case-sensitive.
    return texts::barcodeQrCode(texts);
}

QString designerReviewLocationText(const AppLocalizations& texts, const TemplateDraft& draft)
{
    // Both coordinates are needed. A draft with a latitude alone that is still to be saved shows
    // its name, or the generic captured text if the name is blank, with notifications off even
    // when the trigger is set.
    const bool placed = draft.lat && draft.lng;
    if (!placed && !shouldSaveDraftLocation(draft)) {
        return texts::reviewLocationNotAdded(texts);
    }
    const QString name = draft.locationName.value_or(QString()).trimmed();
    const bool notifies = placed && draft.addLocationTrigger;
    return (name.isEmpty() ? texts::reviewLocationCaptured(texts) : name) + QStringLiteral(" · ") +
           (notifies ? texts::reviewNotificationsOn(texts) : texts::reviewNotificationsOff(texts));
}

} // namespace merovin
