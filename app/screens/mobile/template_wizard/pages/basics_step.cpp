/*
 * Builds three pairs of option cards from the wizard's draft: barcode, sharing and access. A tap
 * reports an edit of one field and changes no card itself; the mark moves when the page is built
 * again from the new draft. Each row is placed under a fixed key with a value that stands for what
 * it shows, and the card rows also bring a function that updates them in place.
 */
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
    // Called here and not left to the base constructor, where a virtual call would not reach this
    // class's build().
    start();
}

void BasicsStep::build()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    // The text is both the row's value and what the builder shows. The builder borrows it by
    // reference, so it may run only during the row() call.
    auto label = [this](const QString& key, const QString& text) {
        place(row(key, text, [&text] { return wizardLabel(text); }));
    };
    // Title and info body together form the value, so a change in either one counts as a change of
    // the row.
    auto labelWithInfo = [this](const QString& key, const QString& text, const QString& body) {
        place(row(key, std::pair<QString, QString>(text, body), [&] { return wizardLabelWithInfo(text, body); }));
    };
    // A new choice moves the mark in place: the cards, and the focus on one, stay.
    auto cards = [this](const QString& key, const QString& chosen, auto&& build) {
        // The value is the object name of the chosen card. The updater returns true because moving
        // the mark is all that a new choice needs.
        place(row(key, chosen, build, [&chosen](QWidget* cards, const QString&) {
            markChosenCard(cards, chosen);
            return true;
        }));
    };

    label(QStringLiteral("barcode-label"), texts::barcodeTypeLabel(*texts));
    // This name must be put together just as the cards' own names are below: a barcodeType of
    // code128 gives barcode-card-code128, the name set on the second card.
    cards(QStringLiteral("barcode-cards"), QStringLiteral("barcode-card-") + d.barcodeType, [&] {
        std::vector<QWidget*> codes;
        for (const auto& [type, label] : {std::pair{QStringLiteral("qrcode"), texts::barcodeQrCode(*texts)},
                                          std::pair{QStringLiteral("code128"), texts::barcodeCode128(*texts)}}) {
            const QString code = type; // a structured binding cannot be captured everywhere
            // The chosen flag passed here counts only for a newly built card; on later choices
            // markChosenCard moves the mark.
            auto* card = new WizardOptionCard(new BarcodePictogram(code, kWizardMetrics.pictogram), label,
                                              d.barcodeType == code, [this, code] { report({.barcodeType = code}); });
            card->setObjectName(QStringLiteral("barcode-card-") + code);
            codes.push_back(card);
        }
        return wizardRow(codes);
    });

    space(kWizardMetrics.gap);
    // The info body is joined from three texts: the explanation, a blank line, then the heading
    // and the note about what is fixed after creation, parted by a full stop.
    labelWithInfo(QStringLiteral("sharing-label"), texts::whoCanHold(*texts),
                  texts::infoBodyWhoCanHold(*texts) + QStringLiteral("\n\n") + texts::fixedAfterCreation(*texts) +
                      QStringLiteral(". ") + texts::fixedAfterCreationNote(*texts));
    const QString many = QStringLiteral("MULTIPLE_HOLDERS");
    const QString one = QStringLiteral("ONE_USER_ALL_DEVICES");
    // A draft with neither of the two values gives an empty name, and both cards are then built
    // unmarked.
    const QString sharing = d.cardSharing == many  ? QStringLiteral("sharing-card-many")
                            : d.cardSharing == one ? QStringLiteral("sharing-card-one")
                                                   : QString();
    cards(QStringLiteral("sharing-cards"), sharing, [&] {
        // The tap runs long after build() has returned, so it copies the string, while the builder
        // around it may borrow locals by reference.
        auto* anyone = new WizardOptionCard(icon(QStringLiteral("people")), texts::sharingAnyCustomer(*texts),
                                            d.cardSharing == many, [this, many] { report({.cardSharing = many}); });
        anyone->setObjectName(QStringLiteral("sharing-card-many"));
        auto* single = new WizardOptionCard(icon(QStringLiteral("person")), texts::sharingOnePerson(*texts),
                                            d.cardSharing == one, [this, one] { report({.cardSharing = one}); });
        single->setObjectName(QStringLiteral("sharing-card-one"));
        return wizardRow({anyone, single});
    });

    space(kWizardMetrics.gap);
    labelWithInfo(QStringLiteral("access-label"), texts::passAccess(*texts), texts::infoBodyPassAccess(*texts));
    // The field is a plain bool, so one of these two cards is marked in every case, unlike the
    // sharing pair.
    cards(QStringLiteral("access-cards"),
          d.requireAuthentication ? QStringLiteral("access-card-unlock") : QStringLiteral("access-card-open"), [&] {
              auto* open =
                  new WizardOptionCard(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock_open")),
                                                           kWizardMetrics.avatarIcon, palette::color(palette::kLight)),
                                       texts::accessOpen(*texts), !d.requireAuthentication,
                                       [this] { report({.requireAuthentication = false}); });
              open->setObjectName(QStringLiteral("access-card-open"));
              auto* locked =
                  new WizardOptionCard(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock")),
                                                           kWizardMetrics.avatarIcon, palette::color(palette::kLight)),
                                       texts::accessRequireUnlock(*texts), d.requireAuthentication,
                                       [this] { report({.requireAuthentication = true}); });
              locked->setObjectName(QStringLiteral("access-card-unlock"));
              return wizardRow({open, locked});
          });
    // The warning row is asked for only while an unlock is required; a build for an open pass
    // places no such row.
    if (d.requireAuthentication) {
        const QString warning = texts::accessUnlockWarning(*texts);
        place(row(QStringLiteral("access-unlock-warning"), warning, [&warning] {
            auto* text = new MerovinText(warning, merovinFont(MerovinFontRole::caption),
                                         palette::color(wizard_colors::kWarning), 0);
            text->setObjectName(QStringLiteral("access-unlock-warning"));
            return text;
        }));
    }
}

} // namespace merovin
