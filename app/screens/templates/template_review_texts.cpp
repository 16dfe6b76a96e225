#include "app/screens/templates/template_review_texts.h"

#include "app/l10n/app_localizations.h"

namespace merovin {

QString reviewSubtypeText(const AppLocalizations& texts, LoyaltySubtype subtype)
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

QString reviewBarcodeText(const AppLocalizations& texts, const QString& barcodeType)
{
    if (barcodeType == QLatin1String("code128")) {
        return texts.barcodeCode128();
    }
    if (barcodeType == QLatin1String("pdf417")) {
        return texts.barcodePdf417();
    }
    if (barcodeType == QLatin1String("azteccode")) {
        return texts.barcodeAztec();
    }
    return texts.barcodeQrCode();
}

} // namespace merovin
