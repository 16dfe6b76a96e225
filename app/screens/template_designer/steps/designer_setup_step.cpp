#include "app/screens/template_designer/steps/designer_setup_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QVBoxLayout>

namespace merovin {

DesignerSetupStep::DesignerSetupStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), body_(new QVBoxLayout())
{
    const ScreenTexts texts(this);
    addTitle(texts->wizardSetupTitle(), texts->wizardSetupSubtitle());
    body_->setContentsMargins(QMargins());
    body_->setSpacing(kDesignerMetrics.rowGap);
    column()->addLayout(body_);
    column()->addStretch(1);
    refresh();
}

void DesignerSetupStep::refresh()
{
    clear(body_);
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    const auto edit = [this](TemplateDraftEdit change) { return [this, change] { report(draft().copyWith(change)); }; };
    addSectionTo(body_, texts->loyaltyType());
    body_->addWidget(cardRow({
        {"designer-subtype-points", texts->points(), d.subtype == LoyaltySubtype::points,
         edit({.subtype = LoyaltySubtype::points})},
        {"designer-subtype-stamps", texts->stamps(), d.subtype == LoyaltySubtype::stamps,
         edit({.subtype = LoyaltySubtype::stamps})},
        {"designer-subtype-both", texts->loyaltyBoth(), d.subtype == LoyaltySubtype::both,
         edit({.subtype = LoyaltySubtype::both})},
    }));
    addSectionTo(body_, texts->barcodeTypeLabel());
    body_->addWidget(cardRow({
        {"designer-barcode-qrcode", texts->barcodeQrCode(), d.barcodeType == "qrcode",
         edit({.barcodeType = QStringLiteral("qrcode")})},
        {"designer-barcode-code128", texts->barcodeCode128(), d.barcodeType == "code128",
         edit({.barcodeType = QStringLiteral("code128")})},
    }));
    addSectionTo(body_, texts->whoCanHold());
    body_->addWidget(cardRow({
        {"designer-sharing-multiple", texts->sharingAnyCustomer(), d.cardSharing == "MULTIPLE_HOLDERS",
         edit({.cardSharing = QStringLiteral("MULTIPLE_HOLDERS")})},
        {"designer-sharing-one", texts->sharingOnePerson(), d.cardSharing == "ONE_USER_ALL_DEVICES",
         edit({.cardSharing = QStringLiteral("ONE_USER_ALL_DEVICES")})},
    }));
    addSectionTo(body_, texts->passAccess());
    body_->addWidget(cardRow({
        {"designer-access-open", texts->accessOpen(), !d.requireAuthentication, edit({.requireAuthentication = false})},
        {"designer-access-unlock", texts->accessRequireUnlock(), d.requireAuthentication,
         edit({.requireAuthentication = true})},
    }));
    if (d.requireAuthentication) {
        auto* note = new MerovinText(texts->accessUnlockWarningSomePhones(), merovinFont(13),
                                     palette::color(palette::kWarning), 0);
        note->setObjectName(QStringLiteral("designer-unlock-note"));
        body_->addWidget(note);
    }
}

} // namespace merovin
