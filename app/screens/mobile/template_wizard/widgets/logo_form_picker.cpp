/*
 * Shows the logo treatments side by side as cards and reports the role of a tapped one through
 * onChosen. The constructor builds everything from its arguments and nothing is updated later, so
 * a new role, background or busy state needs a new picker.
 */
#include "app/screens/mobile/template_wizard/widgets/logo_form_picker.h"

#include "app/design/theme/merovin_palette.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/hex_color.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_option_card.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/utils/logo_fit.h"

#include <QHBoxLayout>

namespace merovin {
namespace {

QString roleLabel(const AppLocalizations& texts, const QString& role)
{
    if (role == QLatin1String("transparent")) {
        return texts::wizardLogoFormTransparent(texts);
    }
    if (role == QLatin1String("onecolor")) {
        return texts::wizardLogoFormOneColor(texts);
    }
    // Any other role, not just the original, ends up with this label.
    return texts::wizardLogoFormOriginal(texts);
}

} // namespace

LogoFormPicker::LogoFormPicker(const LogoForms& forms, const QString& background, bool busy, WizardImageFetch fetch,
                               std::function<void(const QString& role)> onChosen, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("logo-form-picker"));
    const QStringList roles = logoOptionsFor(forms);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins());
    row->setSpacing(kWizardMetrics.gap);
    // A single treatment leaves nothing to choose, so the picker hides itself and stays without
    // cards.
    if (roles.size() < 2) {
        hide();
        return;
    }
    const ScreenTexts texts(this);
    // Text that doesn't parse as a colour falls back to the page colour.
    const QColor backdrop = hexToColor(background).value_or(palette::color(palette::kPage));
    for (const QString& role : roles) {
        // The one-colour form has no image of its own here: it shares the transparent one and
        // differs by its silhouette. Both use the original's url when there is no transparent
        // image.
        std::optional<QString> url = forms.original.url;
        if (role != QLatin1String("original") && forms.transparent && forms.transparent->url) {
            url = forms.transparent->url;
        }
        WizardImageBoxStyle style;
        style.background = backdrop;
        style.margin = kWizardMetrics.gap;
        style.radius = kWizardMetrics.gap;
        if (role == QLatin1String("onecolor")) {
            style.silhouette = hexToColor(oneColourFor(forms, background));
        }
        std::optional<PassImageSource> source;
        if (url && !url->isEmpty()) {
            source = PassImageSource{*url, {}};
        }
        auto* mini = new WizardImageBox(source, fetch, style);
        mini->setFixedHeight(kWizardMetrics.miniHeight);
        mini->setMinimumWidth(kWizardMetrics.tile);
        const bool selected = role == forms.role;
        // Stays empty for the chosen card and while busy. Otherwise it copies onChosen and role,
        // as the card outlives this constructor.
        std::function<void()> tap;
        if (!busy && !selected) {
            tap = [onChosen, role] { onChosen(role); };
        }
        auto* card = new WizardOptionCard(mini, roleLabel(*texts.operator->(), role), selected, tap);
        card->setObjectName(QStringLiteral("logo-form-") + role);
        row->addWidget(card, 1);
    }
}

} // namespace merovin
