/*
 * Holds what the active templates page needs for its cards: finding a card's image, carrying out a
 * click, opening the designer and laying out the grid. The grid widget changes no selection
 * itself; it reports the tapped id to the callback it was given, and toggleDesktopActiveTemplate()
 * does the work. That function updates the selection first and then starts the saves in the
 * application's scope.
 */
#include "app/screens/templates/desktop_active_template_list.h"

#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/active_template_rules.h"
#include "app/providers/desk_template_choice.h"
#include "app/providers/desktop_active_templates.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"

#include <QVBoxLayout>

namespace merovin {

using firestore::Value;

namespace {

// Tells absent from malformed: a missing key, or a missing or null preview, answers none, so the
// caller can try another image. A value of the wrong type throws, which ends the search.
std::optional<QString> previewOf(const firestore::Map& design, const char* key)
{
    const Value* image = design.find(key);
    if (!image) {
        return std::nullopt;
    }
    if (!image->isMap()) {
        throw Error({"templates", "format"}, "image is not a map");
    }
    const Value* preview = image->asMap().find("preview");
    if (!preview || preview->isNull()) {
        return std::nullopt;
    }
    if (!preview->isString()) {
        throw Error({"templates", "format"}, "preview is not a text");
    }
    return QString::fromStdString(preview->asString());
}

} // namespace

QString desktopTemplateIconUrl(const TemplateRecord* record)
{
    if (!record) {
        return {};
    }
    // The catch turns an exception into an empty URL, so one unreadable design costs its card the
    // image and not the whole list. A malformed icon therefore also skips the logo.
    try {
        bool failed = false;
        const firestore::Map design = templatePassDesign(*record, &failed);
        // templatePassDesign() reports failure through the flag, so it is checked before the
        // design is used.
        if (failed) {
            return {};
        }
        if (auto icon = previewOf(design, "icon")) {
            return *icon;
        }
        return previewOf(design, "logo").value_or(QString());
    } catch (const std::exception&) {
        return {};
    }
}

void toggleDesktopActiveTemplate(const TemplateScreenServices& services, const QString& id)
{
    // With a keeper present it handles the whole click, and nothing below may run as well, or the
    // toggle would be applied twice.
    if (services.desktopActive) {
        services.desktopActive->toggle(id);
        return;
    }
    if (!services.selection || !services.templates) {
        return;
    }
    const TemplateList& templates = services.templates->templates();
    const QStringList current = services.selection->selectedTemplateIds();
    const QStringList next = toggledTemplateSet(current, id, templateTypesById(templates));
    // The first id of the new set is the default. When its record is not loaded, the click changes
    // and saves nothing.
    const TemplateRecord* primary = templateWithId(templates, next.first());
    if (!primary) {
        return;
    }
    // Copied because primary points into the provider's list, while the save task needs the record
    // after this function has returned.
    const TemplateRecord record = *primary;
    services.selection->setActiveTemplates(next, record);
    // Saved in the application's scope: kept when the page closes first.
    TaskScope::application().start([next] { return storeActiveTemplateSet(next); });
    // The default is stored only when the first id changes. Going from a, b to a, b, c saves just
    // the set; going from a, b to b saves the set and the new default.
    if (current.isEmpty() || current.first() != next.first()) {
        TaskScope::application().start([record] { return storeDefaultTemplate(record); });
    }
}

QCoro::Task<std::optional<QString>> openDesktopTemplateDesigner(QWidget* context, TemplateScreenServices services)
{
    // Asked again at the moment of opening, whatever the calling page showed. An unset permission
    // function counts as a refusal.
    const bool allowed =
        services.hasMembershipPermission && services.hasMembershipPermission(QStringLiteral("templates.create"));
    if (allowed && services.openTemplateDesigner) {
        co_return co_await services.openTemplateDesigner(context);
    }
    const ScreenTexts texts(context);
    MerovinMessageSheetOptions options;
    options.tone = MerovinNoticeTone::warning;
    options.closeLabel = texts::continueLabel(*texts);
    options.key = QStringLiteral("template-create-not-allowed");
    co_await showMerovinMessageSheet(context, texts::wizardNoCreatePermission(*texts), texts::createTemplate(*texts),
                                     options);
    co_return std::nullopt;
}

DesktopActiveTemplateList::DesktopActiveTemplateList(const TemplateList& shown, const QStringList& activeIds,
                                                     std::function<void(const QString&)> action,
                                                     const TemplateList& all, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("active-template-list"));
    const ScreenTexts texts(parent);
    const TemplateTypes types = templateTypesById(all);
    // The first active template decides the type of the set. It is looked up in all, since a
    // search may have removed it from shown.
    const std::optional<QString> setType =
        activeIds.isEmpty() ? std::nullopt : templateTypeIn(types, activeIds.first());
    QList<QWidget*> cards;
    for (const TemplateRecord& record : shown) {
        const auto id = templateIdOf(record);
        // A record without an id gets no card, because a tap would have nothing to report.
        if (!id) {
            continue;
        }
        const QString url = desktopTemplateIconUrl(&record);
        MerovinSelectCardData data;
        // An empty URL is passed as none, leaving the tile with the card icon.
        data.leading = new MerovinImageTile(url.isEmpty() ? std::nullopt : std::optional<QString>(url),
                                            MerovinIcon::filled(QStringLiteral("credit_card")));
        data.title = templateDisplayName(record, texts::unnamedTemplate(*texts));
        // A set of one gets no badge; with a and b active, a carries it.
        if (activeIds.size() >= 2 && activeIds.first() == *id) {
            data.badge = texts::templateDefaultBadge(*texts);
        }
        data.selected = activeIds.contains(*id);
        // Dimming is only a look: the card keeps its tap handler, and with no active set nothing
        // is dimmed.
        data.dimmed = !activeIds.isEmpty() && templateTypeOf(record) != setType;
        // Holds copies of the callback and the id, because a tap comes long after the
        // constructor's parameters and the loop's locals are gone.
        data.onTap = [action, id = *id] { action(id); };
        auto* card = new MerovinSelectCard(data);
        card->setObjectName(QStringLiteral("active-template-") + *id);
        card->setAccessibleName(data.title);
        card->setProperty("accessibleRole", QStringLiteral("checkbox"));
        cards.append(card);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MerovinAdaptiveGrid(cards, 8));
}

} // namespace merovin
