/*
 * Turns a draft into the texts of the review page, without widgets or state of its own. The
 * helpers word the sign-up style and the location, and reviewSummaryRows joins them with the other
 * choices into a fixed list.
 */
#include "app/screens/mobile/template_wizard/pages/review_summary.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/review_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/templates/template_review_texts.h"
#include "app/widgets/enroll_qr/enroll_step.h"

#include <QStringList>

namespace merovin {
namespace {

// Only "yours", "dark" and "light" have their own wording here; any other id, an unknown one
// included, reads as the brand preset.
QString presetText(const AppLocalizations& texts, const QString& id)
{
    if (id == QLatin1String("yours")) {
        return texts::wizardEnrollPresetYours(texts);
    }
    if (id == QLatin1String("dark") || id == QLatin1String("light")) {
        return enrollPresetLabel(texts, id);
    }
    return enrollPresetLabel(texts, QStringLiteral("brand"));
}

QString locationText(const AppLocalizations& texts, const TemplateDraft& draft)
{
    // Both coordinates are needed: a draft with a name but no pin still reads as not added.
    if (!draft.lat || !draft.lng) {
        return texts::reviewLocationNotAdded(texts);
    }
    // A name of spaces only counts as none and gives the captured text. "  Main Hall " with the
    // trigger on gives "Main Hall · " and the notifications-on text.
    const QString name = draft.locationName.value_or(QString()).trimmed();
    return (name.isEmpty() ? texts::reviewLocationCaptured(texts) : name) + QStringLiteral(" · ") +
           (draft.addLocationTrigger ? texts::reviewNotificationsOn(texts) : texts::reviewNotificationsOff(texts));
}

} // namespace

std::vector<ReviewSummaryRow> reviewSummaryRows(const AppLocalizations& texts, const TemplateDraft& draft)
{
    QStringList fields{texts::memberName(texts), texts::points(texts)};
    // Points gives three fields; stamps and both give four, with stamps placed before the member
    // ID.
    if (draft.subtype != LoyaltySubtype::points) {
        fields << texts::stamps(texts);
    }
    fields << texts::reviewMemberIdLabel(texts);
    // The order and number of lines are fixed, since ReviewStep keys its rows by position. A
    // choice not made still has its line, such as a count of 0 links.
    return {
        {QStringLiteral("loyalty"), texts::reviewTypeLabel(texts),
         texts::reviewLoyaltyLabel(texts) + QStringLiteral(" · ") + reviewSubtypeText(texts, draft.subtype)},
        {QStringLiteral("qr_code"), texts::reviewRedemptionLabel(texts), reviewBarcodeText(texts, draft.barcodeType)},
        {QStringLiteral("reorder"), texts::reviewFieldsLabel(texts), fields.join(QStringLiteral(", "))},
        {QStringLiteral("link"), texts::reviewBackLinksLabel(texts),
         texts::reviewBackLinksCount(texts, static_cast<qint64>(draft.links.size()))},
        {QStringLiteral("style"), texts::reviewSignUpLabel(texts), presetText(texts, draft.enrollPresetId)},
        {QStringLiteral("location_on"), texts::reviewLocationLabel(texts), locationText(texts, draft)},
    };
}

bool reviewNeedsName(const TemplateDraft& draft)
{
    return !draft.aiDesign.has_value();
}

} // namespace merovin
