/*
 * Shows the sign-up hub for the selected template, or an empty state when none is selected. A
 * change of the template list or of the selection leads to refresh, which works out the active
 * template and keys the shown row by its id.
 */
#include "app/screens/enroll/desktop_enroll_screen.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_page.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/enroll/enroll_hub_screen.h"

namespace merovin {

DesktopEnrollScreen::DesktopEnrollScreen(EnrollHubServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("desktop-enroll-screen"));
    subscribe(services_.templates, &TemplatesProvider::changed);
    subscribe(services_.selection, &GlobalTemplateProvider::changed);
    refreshNow();
}

// The record from the loaded list wins over the copy stored with the selection, which serves while
// the list is missing or does not hold the id.
std::optional<TemplateRecord> DesktopEnrollScreen::activeTemplate() const
{
    if (services_.selection == nullptr) {
        return std::nullopt;
    }
    const std::optional<QString>& id = services_.selection->selectedTemplateId();
    if (!id) {
        return std::nullopt;
    }
    if (services_.templates != nullptr) {
        if (const TemplateRecord* found = templateWithId(services_.templates->templates(), id)) {
            return *found;
        }
    }
    std::optional<TemplateRecord> stored = services_.selection->selectedTemplateData();
    if (stored) {
        // Writes the selected id into the copy, over any it holds, so that it matches the
        // selection.
        stored->set("id", id->toStdString());
    }
    return stored;
}

// Searches the shown row's descendants, since the hub sits inside a hosting page; null while the
// empty state is shown.
EnrollHubScreen* DesktopEnrollScreen::hub() const
{
    return shown_ != nullptr ? shown_->findChild<EnrollHubScreen*>() : nullptr;
}

void DesktopEnrollScreen::refresh()
{
    const std::optional<TemplateRecord> active = activeTemplate();
    // No template gives an empty key. A record that changes under the same id keeps the key, so
    // the hub and its state survive.
    const QString key = active ? templateIdOf(*active).value_or(QString()) : QString();
    EnrollHubServices services = services_;
    shown_ = row(QStringLiteral("enroll"), key, [&]() -> QWidget* {
        const ScreenTexts t(nullptr);
        if (!active) {
            MerovinPageData page;
            page.title = texts::enrollHubTitle(*t);
            page.maxWidth = kEnrollMetrics.pageMaxWidth;
            page.body = new MerovinEmptyState(MerovinIcon::outlined("qr_code"), texts::pleaseSelectTemplate(*t));
            return new MerovinPage(page);
        }
        return new HostedPage(std::nullopt, new EnrollHubScreen(*active, services));
    });
    showBody(shown_);
}

} // namespace merovin
