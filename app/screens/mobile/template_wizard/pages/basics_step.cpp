#include "app/screens/mobile/template_wizard/pages/basics_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/info_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_option_card.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/wizard_visuals/barcode_pictogram.h"

#include <QVBoxLayout>

namespace merovin {
namespace {

QWidget* icon(const QString& name)
{
    return new MerovinIconView(MerovinIcon::filled(name), kWizardMetrics.avatarIcon, palette::color(palette::kLight));
}

} // namespace

BasicsStep::BasicsStep(WizardController& wizard, QWidget* parent) : WizardDraftPage(wizard, parent)
{
    setObjectName(QStringLiteral("wizard-basics-step"));
    start();
}

void BasicsStep::build()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    column()->addWidget(wizardLabel(texts::barcodeTypeLabel(*texts)));
    std::vector<QWidget*> codes;
    for (const auto& [type, label] : {std::pair{QStringLiteral("qrcode"), texts::barcodeQrCode(*texts)},
                                      std::pair{QStringLiteral("code128"), texts::barcodeCode128(*texts)}}) {
        const QString code = type; // a structured binding cannot be captured everywhere
        auto* card = new WizardOptionCard(new BarcodePictogram(code, kWizardMetrics.pictogram), label,
                                          d.barcodeType == code, [this, code] { report({.barcodeType = code}); });
        card->setObjectName(QStringLiteral("barcode-card-") + code);
        codes.push_back(card);
    }
    column()->addWidget(wizardRow(codes));

    column()->addSpacing(kWizardMetrics.gap);
    column()->addWidget(
        wizardLabelWithInfo(texts::whoCanHold(*texts), texts::infoBodyWhoCanHold(*texts) + QStringLiteral("\n\n") +
                                                           texts::fixedAfterCreation(*texts) + QStringLiteral(". ") +
                                                           texts::fixedAfterCreationNote(*texts)));
    const QString many = QStringLiteral("MULTIPLE_HOLDERS");
    const QString one = QStringLiteral("ONE_USER_ALL_DEVICES");
    auto* anyone = new WizardOptionCard(icon(QStringLiteral("people")), texts::sharingAnyCustomer(*texts),
                                        d.cardSharing == many, [this, many] { report({.cardSharing = many}); });
    anyone->setObjectName(QStringLiteral("sharing-card-many"));
    auto* single = new WizardOptionCard(icon(QStringLiteral("person")), texts::sharingOnePerson(*texts),
                                        d.cardSharing == one, [this, one] { report({.cardSharing = one}); });
    single->setObjectName(QStringLiteral("sharing-card-one"));
    column()->addWidget(wizardRow({anyone, single}));

    column()->addSpacing(kWizardMetrics.gap);
    column()->addWidget(wizardLabelWithInfo(texts::passAccess(*texts), texts::infoBodyPassAccess(*texts)));
    auto* open = new WizardOptionCard(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock_open")),
                                                          kWizardMetrics.avatarIcon, palette::color(palette::kLight)),
                                      texts::accessOpen(*texts), !d.requireAuthentication,
                                      [this] { report({.requireAuthentication = false}); });
    open->setObjectName(QStringLiteral("access-card-open"));
    auto* locked = new WizardOptionCard(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock")),
                                                            kWizardMetrics.avatarIcon, palette::color(palette::kLight)),
                                        texts::accessRequireUnlock(*texts), d.requireAuthentication,
                                        [this] { report({.requireAuthentication = true}); });
    locked->setObjectName(QStringLiteral("access-card-unlock"));
    column()->addWidget(wizardRow({open, locked}));
    if (d.requireAuthentication) {
        auto* warning = new MerovinText(texts::accessUnlockWarning(*texts), merovinFont(kWizardMetrics.smallText),
                                        palette::color(wizard_colors::kWarning), 0);
        warning->setObjectName(QStringLiteral("access-unlock-warning"));
        column()->addWidget(warning);
    }
}

} // namespace merovin
