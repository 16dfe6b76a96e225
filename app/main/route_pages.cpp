#include "app/main/route_pages.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/template_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/models/terminal.h"
#include "app/navigation/context/app_context.h"
#include "app/screens/desktop/desktop_shell_metrics.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

// Equal stretches above and below share the spare height, which keeps the child in the middle; the
// alignment keeps it at its own width instead of filling the row.
QWidget* centred(QWidget* child, const QString& name)
{
    auto* page = new QWidget();
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

QWidget* templatePage(const RoutePageRequest& request, const RouteScreenFactory& factory)
{
    // Both keys must be present; one alone counts as incomplete. Only their presence is checked
    // here, not their types.
    const bool complete = request.extra && request.extra->contains(QStringLiteral("template")) &&
                          request.extra->contains(QStringLiteral("passTemplate"));
    if (!complete) {
        const ScreenTexts texts(nullptr);
        auto* text = new MerovinText(texts::templateDataMissing(*texts), merovinFont(MerovinFontRole::body),
                                     QColor(palette::kWhite));
        return centred(text, QStringLiteral("template-data-missing"));
    }
    // The factory may be an empty std::function, and calling one throws, so it is tested first.
    return factory ? factory(request) : buildScreenStandIn(request.match.entry->screen);
}

QWidget* terminalPage(const RoutePageRequest& request, const RouteScreenFactory& factory)
{
    // A missing key gives an invalid QVariant, which converts to nothing, so this one test rejects
    // both an absent terminal and a value of the wrong type.
    const bool hasTerminal = request.extra && request.extra->value(QStringLiteral("terminal")).canConvert<Terminal>();
    if (hasTerminal) {
        return factory ? factory(request) : buildScreenStandIn(request.match.entry->screen);
    }
    const ScreenTexts texts(nullptr);
    // Without a context or router the button still appears, but pressing it does nothing.
    Router* router = request.context != nullptr ? request.context->router : nullptr;
    auto* button = MerovinButton::secondary(texts::terminalsTitle(*texts), [router] {
        if (router != nullptr) {
            router->go(QStringLiteral("/terminals"));
        }
    });
    button->setObjectName(QStringLiteral("terminal-missing-back"));
    auto* empty =
        new MerovinEmptyState(MerovinIcon::outlined("sensor_door"), texts::terminalDataMissing(*texts), {}, button);
    // Uses the hosted column's width and the list's title, so the page stands in the shell like a
    // regular screen, with a way back to the list.
    MerovinPageData data;
    data.title = texts::terminalsTitle(*texts);
    data.scrollable = true;
    data.maxWidth = shell::kHostedColumn;
    data.body = empty;
    auto* page = new MerovinPage(data);
    page->setObjectName(QStringLiteral("terminal-data-missing"));
    return page;
}

} // namespace

// `request.match.entry` must point to a table row, as it does in a match from matchRoute; a
// location without a match belongs to buildUnknownRoutePage.
QWidget* buildRoutePage(const RoutePageRequest& request, const ScreenTable& screens)
{
    const ScreenId screen = request.match.entry->screen;
    const RouteScreenFactory factory = screens ? screens(screen) : RouteScreenFactory();
    if (screen == ScreenId::templateDetails) {
        return templatePage(request, factory);
    }
    if (screen == ScreenId::terminalDetail) {
        return terminalPage(request, factory);
    }
    return factory ? factory(request) : buildScreenStandIn(screen);
}

QWidget* buildScreenStandIn(ScreenId screen)
{
    const QString name = screenName(screen);
    auto* empty = new MerovinEmptyState(MerovinIcon::outlined("info"), name);
    QWidget* page = centred(empty, QStringLiteral("route-placeholder-") + name);
    // The screen's name is kept as a property too, so it can be read without taking the object
    // name apart.
    page->setProperty("screenName", name);
    return page;
}

QWidget* buildUnknownRoutePage(const QString& location)
{
    auto* empty = new MerovinEmptyState(MerovinIcon::outlined("error"), QStringLiteral("Page not found"), location);
    return centred(empty, QStringLiteral("route-not-found"));
}

} // namespace merovin
