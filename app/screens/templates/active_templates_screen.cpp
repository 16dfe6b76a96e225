/*
 * Draws the page where the active templates are picked, and draws it again when the templates, the
 * selection or the account report a change. refresh() asks body() for one of four states (error,
 * loading, empty or list) and then adds the header actions that state allows. Rows go to row()
 * with a key, a value and a maker, and the value carries what the row's look depends on. A click
 * on a card runs toggle(), which changes the selection and leaves the widgets alone, so the new
 * look is left to the subscriptions. The search text is the one piece of page state held here.
 */
#include "app/screens/templates/active_templates_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/active_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/models/active_template_rules.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/screens/templates/template_screen_metrics.h"
#include "app/screens/templates/template_tile_images.h"
#include "app/screens/templates/templates_error_state.h"

#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Two places rely on this number: body() shows the search field from this many templates, and
// listRow() ignores the query below it. With 10 templates a query filters the list; if one goes
// and 9 remain, the field is gone and a leftover query_ no longer hides cards.
constexpr int kSearchFrom = 10;
constexpr int kContentWidth = 880;

} // namespace

// The templates and selection services must be set, because body() and listRow() use them without
// a null check. The parameter is moved from here, so the constructor reads services_ instead.
ActiveTemplatesScreen::ActiveTemplatesScreen(TemplateScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("active-templates-screen"));
    subscribe(services_.templates, &TemplatesProvider::changed);
    subscribe(services_.selection, &GlobalTemplateProvider::changed);
    subscribe(services_.account, &AccountSource::changed);
    // Draws the first content at once instead of waiting for a provider to report a change.
    refreshNow();
}

// An unset permission function counts as no permission, which hides both create buttons.
bool ActiveTemplatesScreen::mayCreate() const
{
    return services_.hasMembershipPermission && services_.hasMembershipPermission(QStringLiteral("templates.create"));
}

void ActiveTemplatesScreen::createTemplate()
{
    // The task belongs to the screen's own scope, unlike the saves of a toggle, which run in the
    // application's scope. The services are passed by value and so live in the coroutine's frame;
    // the id it answers is not used here.
    scope_.start([this] { return openDesktopTemplateDesigner(this, services_); });
}

void ActiveTemplatesScreen::refresh()
{
    const ScreenTexts texts(this);
    bool showActions = true;
    // Has to run before the actions are built, because body() turns showActions off for the error
    // state and otherwise leaves it as it was.
    QWidget* shown = body(showActions);
    QList<QWidget*> actions;
    if (showActions) {
        // The maker captures locals by reference, so it may only run during this call. The
        // button's own callback runs later and therefore captures nothing but this.
        actions.append(row(QStringLiteral("action-manage"), texts::manageTemplatesSubtitle(*texts), [&] {
            auto* manage = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("edit")),
                                                 texts::manageTemplatesSubtitle(*texts), [this] {
                                                     if (services_.navigate) {
                                                         services_.navigate(QStringLiteral("/templates"));
                                                     }
                                                 });
            manage->setObjectName(QStringLiteral("active-templates-manage"));
            return manage;
        }));
        if (mayCreate()) {
            actions.append(row(QStringLiteral("action-create"), texts::createTemplate(*texts), [&] {
                auto* add = new HeaderAddButton([this] { createTemplate(); }, texts::createTemplate(*texts));
                add->setObjectName(QStringLiteral("active-templates-create"));
                return add;
            }));
        }
    }
    // In the error state the list is empty and the bar is still made, just without buttons.
    QWidget* bar = box(QStringLiteral("actions"), Qt::Horizontal, actions, {}, kPageMetrics.actionGap);
    showSections(texts::activeTemplates(*texts), kContentWidth, {shown}, [bar] { return QList<QWidget*>{bar}; });
}

QWidget* ActiveTemplatesScreen::body(bool& showActions)
{
    const ScreenTexts texts(this);
    TemplatesProvider* store = services_.templates;
    const TemplateList& templates = store->templates();
    // An error takes the page only when there is nothing to show and no load is running. Empty
    // with an error and a running load falls through to the loader, while three loaded templates
    // with an error still show the list.
    if (templates.empty() && store->error() && !store->isLoading()) {
        showActions = false;
        const QString message = templatesErrorText(*texts.operator->(), *store->error());
        return row(QStringLiteral("state-error"), message, [&] {
            return templatesErrorState(store, message, QStringLiteral("active-templates-error"),
                                       QStringLiteral("active-templates-error"));
        });
    }
    if (templates.empty() && store->isLoading()) {
        return row(QStringLiteral("state-loading"), true, [] {
            auto* holder = new QWidget();
            auto* column = new QVBoxLayout(holder);
            column->addWidget(new MerovinLoader(kTemplateListMetrics.loader), 0, Qt::AlignCenter);
            holder->setObjectName(QStringLiteral("active-templates-loading"));
            return holder;
        });
    }
    // Neither an error nor a load is left at this point, so the account really has no templates to
    // list.
    if (templates.empty()) {
        const bool create = mayCreate();
        // The permission is the row's value because it decides whether the empty state has a
        // button; without it, first stays null.
        return row(QStringLiteral("state-empty"), create, [&] {
            QWidget* first = nullptr;
            if (create) {
                first = new MerovinButton(texts::createTemplate(*texts), [this] { createTemplate(); });
                first->setObjectName(QStringLiteral("active-templates-empty-create"));
            }
            auto* empty = new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("credit_card")),
                                                texts::noTemplatesFound(*texts), {}, first);
            empty->setObjectName(QStringLiteral("active-templates-empty"));
            return empty;
        });
    }
    QList<QWidget*> rows;
    rows.append(
        textRow(QStringLiteral("hint"), texts::activeTemplatesHint(*texts), MerovinFontRole::body, palette::kLight));
    const TemplateTypes types = templateTypesById(templates);
    qint64 activeCount = 0;
    for (const QString& id : services_.selection->selectedTemplateIds()) {
        // Counts just the selected ids that are among the loaded templates. With a, b and x
        // selected and a, b and c loaded, the text gets 2 active of 3.
        activeCount += types.contains(id) ? 1 : 0;
    }
    QWidget* count = textRow(QStringLiteral("count"),
                             texts::activeTemplatesCount(*texts, activeCount, static_cast<qint64>(templates.size())),
                             MerovinFontRole::caption, palette::kSecondary);
    count->setObjectName(QStringLiteral("active-templates-count"));
    rows.append(count);
    if (templates.size() >= kSearchFrom) {
        // The value stays true while someone types, so the query is not part of what this row
        // depends on. The text reaches the list through query_ and the requested refresh.
        rows.append(row(QStringLiteral("search"), true, [&] {
            MerovinSearchFieldOptions options;
            options.hint = texts::searchTemplates(*texts);
            options.onChanged = [this](const QString& text) {
                query_ = text;
                requestRefresh();
            };
            auto* search = new MerovinSearchField(options);
            search->setObjectName(QStringLiteral("active-templates-search"));
            // A newly made field takes over the stored query, so that it agrees with the filter
            // listRow() applies.
            search->controller()->setText(query_);
            return search;
        }));
    }
    rows.append(listRow());
    rows.append(textRow(QStringLiteral("other-type-hint"), texts::activeTemplatesOtherTypeHint(*texts),
                        MerovinFontRole::caption, palette::kSecondary));
    return box(QStringLiteral("content"), Qt::Vertical, rows, kTemplateScreenMetrics.activeInset,
               kTemplateScreenMetrics.activeGap);
}

// The text doubles as the row's value, but role and colour are not part of it. Keep them fixed for
// a given key, as the callers here do.
QWidget* ActiveTemplatesScreen::textRow(const QString& key, const QString& text, MerovinFontRole role, QRgb colour)
{
    return row(key, text, [&] { return new MerovinText(text, merovinFont(role), palette::color(colour), 0); });
}

QWidget* ActiveTemplatesScreen::listRow()
{
    const ScreenTexts texts(this);
    const TemplateList& all = services_.templates->templates();
    TemplateList shown;
    // Outer spaces and case do not count: " Gold " becomes "gold" and finds both "Gold Card" and
    // "Marigold". Spaces inside the query are kept.
    const QString needle = query_.trimmed().toLower();
    for (const TemplateRecord& record : all) {
        // The name compared is the one the card shows, so a template without a name can be found
        // by the fallback text.
        if (all.size() < kSearchFrom || needle.isEmpty() ||
            templateDisplayName(record, texts::unnamedTemplate(*texts)).toLower().contains(needle)) {
            shown.push_back(record);
        }
    }
    // body() calls this with at least one template, so an empty result means that the query
    // matched nothing.
    if (shown.empty()) {
        return row(QStringLiteral("no-match"), texts::noTemplatesMatch(*texts), [&] {
            auto* none = new MerovinText(texts::noTemplatesMatch(*texts), merovinFont(MerovinFontRole::body),
                                         palette::color(palette::kSecondary), 0);
            none->setObjectName(QStringLiteral("active-templates-no-match"));
            return none;
        });
    }
    // What the cards show: each shown template, the types of all (which dim a card) and the active set.
    const QStringList active = services_.selection->selectedTemplateIds();
    // Order matters here, since the first active id is the default and may carry the badge. The
    // bars keep the three groups apart: 2 active, 3 shown and 3 templates in all give 2 + 1 + 9 +
    // 1 + 6 = 19 entries. Anything new that a card displays has to be added here too.
    QStringList view = active;
    view << QStringLiteral("|");
    for (const TemplateRecord& record : shown) {
        // A missing id still adds an empty entry, so each shown template takes exactly three
        // places.
        view << templateIdOf(record).value_or(QString()) << templateDisplayName(record, texts::unnamedTemplate(*texts))
             << desktopTemplateIconUrl(&record);
    }
    view << QStringLiteral("|");
    // Covers all templates and not just the shown ones, because the template that sets the type
    // may be filtered out by the search.
    for (const TemplateRecord& record : all) {
        view << templateIdOf(record).value_or(QString()) << templateTypeOf(record).value_or(QString());
    }
    return row(QStringLiteral("list"), view, [&] {
        auto* list = new DesktopActiveTemplateList(
            shown, active, [this](const QString& id) { toggle(id); }, all, this);
        loadTemplateTileImages(list, scope_, services_.fetchImage);
        return list;
    });
}

void ActiveTemplatesScreen::toggle(const QString& id)
{
    // A copy, so that the record looked up after the toggle does not depend on the provider's list
    // staying unchanged.
    const TemplateList all = services_.templates->templates();
    // Must be read before the toggle, which replaces the set. The type comparison below needs the
    // old first template.
    const QStringList before = services_.selection->selectedTemplateIds();
    const TemplateTypes types = templateTypesById(all);
    const bool startsNewSet = !before.isEmpty() && templateTypeIn(types, id) != templateTypeIn(types, before.first());
    toggleDesktopActiveTemplate(services_, id);
    const TemplateRecord* record = templateWithId(all, id);
    // The toast appears only when a click replaced a set of another type and the selection now
    // really has this template as its default. Adding to a set of the same type, or starting from
    // an empty set, stays silent.
    if (startsNewSet && record && services_.selection->selectedTemplateId() == id) {
        const ScreenTexts texts(this);
        showMerovinToast(
            this, texts::activeTemplateSet(*texts, templateDisplayName(*record, texts::unnamedTemplate(*texts))));
    }
}

} // namespace merovin
