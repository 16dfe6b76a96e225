#include "app/screens/templates/active_templates_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts.h"
#include "app/models/active_template_rules.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/screens/templates/template_screen_metrics.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr int kSearchFrom = 10;
constexpr int kContentWidth = 880;

} // namespace

ActiveTemplatesScreen::ActiveTemplatesScreen(TemplateScreenServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("active-templates-screen"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (services_.templates) {
        connect(services_.templates, &TemplatesProvider::changed, this, &ActiveTemplatesScreen::rebuild);
    }
    if (services_.selection) {
        connect(services_.selection, &GlobalTemplateProvider::changed, this, &ActiveTemplatesScreen::rebuild);
    }
    if (services_.account) {
        connect(services_.account, &AccountSource::changed, this, &ActiveTemplatesScreen::rebuild);
    }
    rebuild();
}

void ActiveTemplatesScreen::rebuild()
{
    if (rebuilding_) {
        return;
    }
    rebuilding_ = true;
    if (page_) {
        page_->hide();
        page_->deleteLater();
    }
    const ScreenTexts texts(this);
    bool showActions = true;
    MerovinPageData data;
    data.title = texts->activeTemplates();
    data.body = buildBody(showActions);
    data.maxWidth = kContentWidth;
    if (showActions) {
        auto* manage = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("edit")),
                                             texts->manageTemplatesSubtitle(), [this] {
                                                 if (services_.navigate) {
                                                     services_.navigate(QStringLiteral("/templates"));
                                                 }
                                             });
        manage->setObjectName(QStringLiteral("active-templates-manage"));
        data.actions.append(manage);
        if (services_.hasMembershipPermission &&
            services_.hasMembershipPermission(QStringLiteral("templates.create"))) {
            auto* add = new HeaderAddButton(
                [this] { scope_.start([this] { return openDesktopTemplateDesigner(this, services_); }); },
                texts->createTemplate());
            add->setObjectName(QStringLiteral("active-templates-create"));
            data.actions.append(add);
        }
    }
    auto* page = new MerovinPage(data);
    page_ = page;
    layout_->addWidget(page);
    rebuilding_ = false;
}

QWidget* ActiveTemplatesScreen::buildBody(bool& showActions)
{
    const ScreenTexts texts(this);
    TemplatesProvider* store = services_.templates;
    const TemplateList& templates = store->templates();
    if (templates.empty() && store->error() && !store->isLoading()) {
        showActions = false;
        const QString message = *store->error() == TemplatesProvider::kAuthenticationRequired
                                    ? texts->authenticationRequired()
                                    : *store->error();
        QPointer<TemplatesProvider> target = store;
        auto* error = new MerovinErrorState(
            message,
            [target] {
                if (target) {
                    TaskScope::application().start([target] { return target->refreshTemplates(); });
                }
            },
            {}, QStringLiteral("active-templates-error"));
        error->setObjectName(QStringLiteral("active-templates-error"));
        return error;
    }
    if (templates.empty()) {
        if (store->isLoading()) {
            auto* holder = new QWidget();
            auto* column = new QVBoxLayout(holder);
            column->addWidget(new MerovinLoader(72), 0, Qt::AlignCenter);
            holder->setObjectName(QStringLiteral("active-templates-loading"));
            return holder;
        }
        QWidget* create = nullptr;
        if (services_.hasMembershipPermission &&
            services_.hasMembershipPermission(QStringLiteral("templates.create"))) {
            create = new MerovinButton(texts->createTemplate(), [this] {
                scope_.start([this] { return openDesktopTemplateDesigner(this, services_); });
            });
            create->setObjectName(QStringLiteral("active-templates-empty-create"));
        }
        auto* empty = new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("credit_card")),
                                            texts->noTemplatesFound(), {}, create);
        empty->setObjectName(QStringLiteral("active-templates-empty"));
        return empty;
    }
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kTemplateScreenMetrics.bodyPadding);
    column->setSpacing(kTemplateScreenMetrics.activeGap);
    column->addWidget(
        new MerovinText(texts->activeTemplatesHint(), merovinFont(14), palette::color(palette::kLight), 0));
    const TemplateTypes types = templateTypesById(templates);
    qint64 activeCount = 0;
    for (const QString& id : services_.selection->selectedTemplateIds()) {
        activeCount += types.contains(id) ? 1 : 0;
    }
    auto* count = new MerovinText(texts->activeTemplatesCount(activeCount, static_cast<qint64>(templates.size())),
                                  merovinFont(12), palette::color(palette::kSecondary));
    count->setObjectName(QStringLiteral("active-templates-count"));
    column->addWidget(count);
    if (templates.size() >= kSearchFrom) {
        MerovinSearchFieldOptions options;
        options.hint = texts->searchTemplates();
        options.onChanged = [this](const QString& text) {
            query_ = text;
            refreshList();
        };
        auto* search = new MerovinSearchField(options);
        search->setObjectName(QStringLiteral("active-templates-search"));
        search->controller()->setText(query_);
        column->addWidget(search);
    }
    auto* host = new QWidget();
    host->setObjectName(QStringLiteral("active-templates-list-host"));
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    listHost_ = host;
    column->addWidget(host);
    refreshList();
    column->addWidget(new MerovinText(texts->activeTemplatesOtherTypeHint(), merovinFont(12),
                                      palette::color(palette::kSecondary), 0));
    column->addStretch();
    return body;
}

void ActiveTemplatesScreen::refreshList()
{
    if (!listHost_) {
        return;
    }
    for (QWidget* old : listHost_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    const ScreenTexts texts(this);
    const TemplateList& all = services_.templates->templates();
    TemplateList shown;
    const QString needle = query_.trimmed().toLower();
    for (const TemplateRecord& record : all) {
        if (all.size() < kSearchFrom || needle.isEmpty() ||
            templateDisplayName(record, texts->unnamedTemplate()).toLower().contains(needle)) {
            shown.push_back(record);
        }
    }
    QWidget* content;
    if (shown.empty()) {
        content = new MerovinText(texts->noTemplatesMatch(), merovinFont(14), palette::color(palette::kSecondary), 0);
        content->setObjectName(QStringLiteral("active-templates-no-match"));
    } else {
        content = new DesktopActiveTemplateList(
            shown, services_.selection->selectedTemplateIds(), [this](const QString& id) { toggle(id); }, all, this);
    }
    listHost_->layout()->addWidget(content);
}

void ActiveTemplatesScreen::toggle(const QString& id)
{
    const TemplateList all = services_.templates->templates();
    const QStringList before = services_.selection->selectedTemplateIds();
    const TemplateTypes types = templateTypesById(all);
    const bool startsNewSet = !before.isEmpty() && templateTypeIn(types, id) != templateTypeIn(types, before.first());
    toggleDesktopActiveTemplate(services_, id);
    const TemplateRecord* record = templateWithId(all, id);
    if (startsNewSet && record && services_.selection->selectedTemplateId() == id) {
        const ScreenTexts texts(this);
        showMerovinToast(this, texts->activeTemplateSet(templateDisplayName(*record, texts->unnamedTemplate())));
    }
}

} // namespace merovin
