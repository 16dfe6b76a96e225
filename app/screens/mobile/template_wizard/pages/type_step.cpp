/*
 * Asks for the loyalty type with three cards and writes the answer to the draft. The base class
 * calls build at the start and after each draft change; build names every row again by key and
 * value, so unchanged rows can be kept. A tapped card reports its subtype, and the draft change
 * that follows brings build back to move the mark.
 */
#include "app/screens/mobile/template_wizard/pages/type_step.h"

#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_option_card.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/wizard_visuals/loyalty_subtype_pictogram.h"

#include <QVBoxLayout>

namespace merovin {

// start() is called here and not in the base constructor, because a virtual call made there would
// not reach this class's build.
TypeStep::TypeStep(WizardController& wizard, QWidget* parent) : WizardDraftPage(wizard, parent)
{
    setObjectName(QStringLiteral("wizard-type-step"));
    start();
}

void TypeStep::build()
{
    const ScreenTexts texts(this);
    const QString title = texts::wizardSetupTitle(*texts);
    const QString subtitle = texts::wizardSetupSubtitle(*texts);
    const QString label = texts::loyaltyType(*texts);
    place(row(QStringLiteral("title"), title, [&] { return wizardTitle(title); }));
    place(row(QStringLiteral("subtitle"), subtitle, [&] { return wizardSubtitle(subtitle); }));
    // The column already puts one gap between rows, so only the rest of the section gap is added.
    space(kWizardMetrics.sectionGap - kWizardMetrics.gap);
    place(row(QStringLiteral("type-label"), label, [&] { return wizardLabel(label); }));
    const struct {
        LoyaltySubtype subtype;
        QString label;
        const char* key;
    } options[] = {{LoyaltySubtype::points, texts::points(*texts), "points"},
                   {LoyaltySubtype::stamps, texts::stamps(*texts), "stamps"},
                   {LoyaltySubtype::both, texts::loyaltyBoth(*texts), "both"}};
    // Doubles as the value of the cards row: with stamps chosen it is "subtype-card-stamps", and a
    // new choice changes it.
    QString chosen;
    for (const auto& option : options) {
        if (draft().subtype == option.subtype) {
            chosen = QStringLiteral("subtype-card-") + QLatin1String(option.key);
        }
    }
    // A new choice moves the mark in place: the cards, and the focus on one, stay.
    place(row(
        QStringLiteral("subtype-cards"), chosen,
        [&] {
            std::vector<QWidget*> cards;
            for (const auto& option : options) {
                // Copied into the tap handler, which outlives the options array of this build
                // call.
                const LoyaltySubtype subtype = option.subtype;
                auto* card =
                    new WizardOptionCard(new LoyaltySubtypePictogram(subtype), option.label, draft().subtype == subtype,
                                         [this, subtype] { report({.subtype = subtype}); });
                // Must be spelled like the name in chosen, which is what markChosenCard is given.
                card->setObjectName(QStringLiteral("subtype-card-") + QLatin1String(option.key));
                cards.push_back(card);
            }
            return wizardRow(cards);
        },
        [&chosen](QWidget* cards, const QString&) {
            // Runs on the row already there, in place of the builder above.
            markChosenCard(cards, chosen);
            return true;
        }));
}

} // namespace merovin
