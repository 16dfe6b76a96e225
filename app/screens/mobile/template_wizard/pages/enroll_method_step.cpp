/*
 * Builds the sign-up choice as keyed rows: a title, one card for each way of joining, and a skip
 * link. The draft is the only record of the choice: build() reads each card's selected mark from
 * it, and a tap sends a change holding just the method through report(). Every row is handed a
 * value standing for what it shows, by which a later build can tell whether the row still fits.
 */
#include "app/screens/mobile/template_wizard/pages/enroll_method_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_option_card.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/screens/mobile/template_wizard/wizard_resources.h"

#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

EnrollMethodStep::EnrollMethodStep(WizardController& wizard, QWidget* parent) : WizardDraftPage(wizard, parent)
{
    ensureWizardResources();
    setObjectName(QStringLiteral("wizard-method-step"));
    // Called from here because, while the base constructor runs, a virtual call would not yet
    // reach this class's build().
    start();
}

void EnrollMethodStep::build()
{
    const ScreenTexts texts(this);
    const QString title = texts::wizardEnrollMethodQuestion(*texts);
    place(row(QStringLiteral("title"), title, [&title] { return wizardTitle(title); }));
    space(kWizardMetrics.gap);
    const struct {
        const char* icon;
        QString title;
        QString body;
        EnrollMethod method;
        const char* key;
    } cards[] = {
        {"send", texts::wizardEnrollMethodSendTitle(*texts), texts::wizardEnrollMethodSendBody(*texts),
         EnrollMethod::emailOrMessage, "send"},
        {"qr_code", texts::wizardEnrollMethodQrTitle(*texts), texts::wizardEnrollMethodQrBody(*texts),
         EnrollMethod::qrCode, "qr"},
        {"all_inclusive", texts::wizardEnrollMethodBothTitle(*texts), texts::wizardEnrollMethodBothBody(*texts),
         EnrollMethod::both, "both"},
    };
    for (const auto& c : cards) {
        // Copied out of the array because the tap handler outlives this call, while cards and c
        // end with it.
        const EnrollMethod method = c.method;
        const bool selected = draft().enrollMethod == method;
        // A new choice marks the card in place, so the focus on it stays.
        place(row(
            QStringLiteral("enroll-method-") + QLatin1String(c.key), std::pair<QString, bool>(c.title, selected),
            [&] {
                auto* card = new WizardChoiceCard(QLatin1String(c.icon), c.title, c.body, selected,
                                                  [this, method] { report({.enrollMethod = method}); });
                card->setObjectName(QStringLiteral("enroll-method-") + QLatin1String(c.key));
                return card;
            },
            [&c, selected](QWidget* card, const std::pair<QString, bool>& before) {
                // Another title refuses the old card, since the path below updates only the mark.
                // The icon and body are not compared.
                if (before.first != c.title) {
                    return false;
                }
                static_cast<WizardChoiceCard*>(card)->setSelected(selected);
                return true;
            }));
    }
    const QString skipText = texts::wizardSkipForNow(*texts);
    place(row(QStringLiteral("enroll-method-skip"), skipText,
              [&] {
                  // Waits for the next turn of the event loop, so the button's click handler has
                  // returned before the wizard acts. The wizard is both the timer's context and
                  // the captured object, so the call does not need this page to be alive.
                  auto* skip = MerovinButton::text(skipText, [this] {
                      QTimer::singleShot(0, &wizard_, [wizard = &wizard_] { wizard->skipEnrollMethod(); });
                  });
                  skip->setObjectName(QStringLiteral("enroll-method-skip"));
                  return skip;
              }),
          Qt::AlignHCenter);
}

} // namespace merovin
