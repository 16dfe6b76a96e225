#include "app/screens/mobile/template_wizard/pages/review_summary.h"

#include "app/l10n/app_localizations.h"
#include "app/widgets/enroll_qr/enroll_step.h"

#include <QStringList>

namespace merovin {
namespace {

QString subtypeText(const AppLocalizations& texts, LoyaltySubtype subtype)
{
    switch (subtype) {
    case LoyaltySubtype::points:
        return texts.reviewPointsOnly();
    case LoyaltySubtype::stamps:
        return texts.reviewStampsOnly();
    case LoyaltySubtype::both:
        break;
    }
    return texts.reviewPointsAndStamps();
}

QString barcodeText(const AppLocalizations& texts, const QString& type)
{
    if (type == QLatin1String("code128")) {
        return texts.barcodeCode128();
    }
    if (type == QLatin1String("pdf417")) {
        return texts.barcodePdf417();
    }
    if (type == QLatin1String("azteccode")) {
        return texts.barcodeAztec();
    }
    return texts.barcodeQrCode();
}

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
         texts.reviewLoyaltyLabel() + QStringLiteral(" · ") + subtypeText(texts, draft.subtype)},
        {QStringLiteral("qr_code"), texts.reviewRedemptionLabel(), barcodeText(texts, draft.barcodeType)},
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
