#include "app/screens/mobile/template_wizard/pages/review_summary.h"

#include "app/l10n/app_localizations.h"
#include "app/screens/templates/template_review_texts.h"
#include "app/widgets/enroll_qr/enroll_step.h"

#include <QStringList>

namespace merovin {
namespace {

QString presetText(const AppLocalizations& texts, const QString& id)
{
    if (id == QLatin1String("yours")) {
        return texts.wizardEnrollPresetYours();
    }
    if (id == QLatin1String("dark") || id == QLatin1String("light")) {
        return enrollPresetLabel(texts, id);
    }
    return enrollPresetLabel(texts, QStringLiteral("brand"));
}

QString locationText(const AppLocalizations& texts, const TemplateDraft& draft)
{
    if (!draft.lat || !draft.lng) {
        return texts.reviewLocationNotAdded();
    }
    const QString name = draft.locationName.value_or(QString()).trimmed();
    return (name.isEmpty() ? texts.reviewLocationCaptured() : name) + QStringLiteral(" · ") +
           (draft.addLocationTrigger ? texts.reviewNotificationsOn() : texts.reviewNotificationsOff());
}

} // namespace

std::vector<ReviewSummaryRow> reviewSummaryRows(const AppLocalizations& texts, const TemplateDraft& draft)
{
    QStringList fields{texts.memberName(), texts.points()};
    if (draft.subtype != LoyaltySubtype::points) {
        fields << texts.stamps();
    }
    fields << texts.reviewMemberIdLabel();
    return {
        {QStringLiteral("loyalty"), texts.reviewTypeLabel(),
         texts.reviewLoyaltyLabel() + QStringLiteral(" · ") + reviewSubtypeText(texts, draft.subtype)},
        {QStringLiteral("qr_code"), texts.reviewRedemptionLabel(), reviewBarcodeText(texts, draft.barcodeType)},
        {QStringLiteral("reorder"), texts.reviewFieldsLabel(), fields.join(QStringLiteral(", "))},
        {QStringLiteral("link"), texts.reviewBackLinksLabel(),
         texts.reviewBackLinksCount(static_cast<qint64>(draft.links.size()))},
        {QStringLiteral("style"), texts.reviewSignUpLabel(), presetText(texts, draft.enrollPresetId)},
        {QStringLiteral("location_on"), texts.reviewLocationLabel(), locationText(texts, draft)},
    };
}

bool reviewNeedsName(const TemplateDraft& draft)
{
    return !draft.aiDesign.has_value();
}

} // namespace merovin
