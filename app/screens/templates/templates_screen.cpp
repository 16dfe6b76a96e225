#include "app/screens/templates/templates_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/log/log_categories.h"
#include "app/models/active_template_rules.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/screens/templates/template_hub_rules.h"
#include "app/screens/templates/template_resources.h"
#include "app/screens/templates/template_screen_metrics.h"
#include "app/screens/templates/template_tile_images.h"
#include "app/utils/date_formatter.h"
#include "platform/async/scope_link.h"
#include "platform/os/after_next_frame.h"

#include <QImage>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr qint64 kPermissionRetryMs = 500;
constexpr int kContentWidth = 1040;

DateValue createdOf(const TemplateRecord& record)
{
    const firestore::Value* created = record.find("created");
    if (created == nullptr) {
        return {};
    }
    if (created->isTimestamp()) {
        const firestore::Timestamp stamp = created->asTimestamp();
        return TimestampValue{stamp.seconds, stamp.nanos};
    }
    if (created->isInteger()) {
        return static_cast<qint64>(created->asInteger());
    }
    if (created->isString()) {
        return QString::fromStdString(created->asString());
    }
    return {};
}

} // namespace

TemplatesScreen::TemplatesScreen(TemplateScreenServices services, Clock& clock, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services)), clock_(clock)
{
    setObjectName(QStringLiteral("templates-screen"));
    ensureTemplateResources();
    subscribe(services_.account, &AccountSource::changed);
    subscribe(services_.templates, &TemplatesProvider::changed);
    subscribe(services_.selection, &GlobalTemplateProvider::changed);
    refreshNow();
}

void TemplatesScreen::refresh()
{
    const ScreenTexts texts(this);
    // Creating is offered only to a login whose role may create templates (known once the user data are).
    QList<QWidget*> offered;
    if (services_.hasMembershipPermission && services_.hasMembershipPermission(QStringLiteral("templates.create"))) {
        offered.append(row(QStringLiteral("action-create"), texts::createTemplate(*texts), [&] {
            auto* add = new HeaderAddButton([this] { createTemplate(); }, texts::createTemplate(*texts));
            add->setObjectName(QStringLiteral("templates-create"));
            return add;
        }));
    }
    QWidget* bar = box(QStringLiteral("actions"), Qt::Horizontal, offered, {}, kPageMetrics.actionGap);
    const auto actions = [bar] { return QList<QWidget*>{bar}; };
    AccountSource* account = services_.account;
    QWidget* body;
    if (account == nullptr || account->isLoading()) {
        body = loadingView(QStringLiteral("user-loading"), texts::loadingUserData(*texts));
    } else if (!account->effectiveUserId()) {
        body = loadingView(QStringLiteral("templates-loading"), texts::loadingTemplates(*texts));
    } else if (!account->errorText().isEmpty()) {
        const QString message = texts::errorLoadingUserData(*texts, account->errorText());
        body = row(QStringLiteral("user-error"), message, [&] {
            auto* state = new MerovinErrorState(message, [this] {
                if (services_.loadUserData) {
                    services_.loadUserData();
                }
            });
            state->setObjectName(QStringLiteral("templates-user-error"));
            return state;
        });
    } else {
        body = templateArea();
    }
    showSections(texts::templates(*texts), kContentWidth, {body}, actions);
}

QWidget* TemplatesScreen::templateArea()
{
    const ScreenTexts texts(this);
    TemplatesProvider* store = services_.templates;
    if (store == nullptr) {
        return loadingView(QStringLiteral("templates-loading"), texts::loadingTemplates(*texts));
    }
    store->initialize(services_.account);
    const TemplateList& templates = store->templates();
    const QStringList selected = services_.selection ? services_.selection->selectedTemplateIds() : QStringList();
    const TemplateTypes types = templateTypesById(templates);
    const std::optional<QString> primaryType =
        selected.isEmpty() ? std::nullopt : templateTypeIn(types, selected.first());
    if (store->error() && store->permissionDenied() && !store->isLoading() && !retryPending_) {
        scheduleRetry();
    }
    if (!templates.empty() && !store->isLoading() && !store->error()) {
        retryPending_ = false;
    }
    if (store->error() && !store->isLoading()) {
        const QString message = *store->error() == TemplatesProvider::kAuthenticationRequired
                                    ? texts::authenticationRequired(*texts)
                                    : *store->error();
        return row(QStringLiteral("templates-error"), message, [&] {
            QPointer<TemplatesProvider> target = store;
            auto* state = new MerovinErrorState(message, [this, target] {
                retryPending_ = false;
                if (target) {
                    TaskScope::application().start([target] { return target->refreshTemplates(); });
                }
            });
            state->setObjectName(QStringLiteral("templates-error"));
            return state;
        });
    }
    if (templates.empty() && store->isLoading()) {
        return loadingView(QStringLiteral("templates-loading"), texts::loadingTemplates(*texts));
    }
    if (templates.empty()) {
        return row(QStringLiteral("templates-empty"), true, [&] {
            auto* create = new MerovinButton(
                texts::createTemplate(*texts), [this] { createTemplate(); }, MerovinButton::Variant::primary,
                MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("add")));
            create->setObjectName(QStringLiteral("templates-empty-create"));
            auto* state =
                new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("credit_card")),
                                      texts::noTemplatesFound(*texts), texts::createYourFirstTemplate(*texts), create);
            state->setObjectName(QStringLiteral("templates-empty"));
            return state;
        });
    }
    std::vector<CardView> cards;
    for (const TemplateRecord& record : templates) {
        CardView card;
        card.id = templateIdOf(record).value_or(QString());
        card.record = record;
        card.title = templateDisplayName(record, texts::unnamedTemplate(*texts));
        card.subtitle = DateFormatter::formatDateOnly(createdOf(record));
        if (!card.id.isEmpty() && !selected.isEmpty() && selected.first() == card.id) {
            card.badge = texts::templateDefaultBadge(*texts);
        }
        card.imageUrl = desktopTemplateIconUrl(&record);
        card.selected = !card.id.isEmpty() && selected.contains(card.id);
        card.dimmed = !selected.isEmpty() && templateTypeOf(record) != primaryType;
        cards.push_back(std::move(card));
    }
    return row(QStringLiteral("templates-grid"), cards, [&] { return buildGrid(cards); });
}

QWidget* TemplatesScreen::buildGrid(const std::vector<CardView>& cards)
{
    QList<QWidget*> children;
    for (const CardView& card : cards) {
        children.append(buildCard(card));
    }
    auto* holder = new QWidget();
    holder->setObjectName(QStringLiteral("templates-grid"));
    auto* layout = new QVBoxLayout(holder);
    const int padding = kTemplateListMetrics.gridPadding;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(new MerovinAdaptiveGrid(children, kTemplateListMetrics.gridSpacing));
    loadTemplateTileImages(holder, scope_, services_.fetchImage);
    return holder;
}

QWidget* TemplatesScreen::buildCard(const CardView& card)
{
    const ScreenTexts texts(this);
    auto* tile = new MerovinImageTile(card.imageUrl.isEmpty() ? std::nullopt : std::optional(card.imageUrl),
                                      MerovinIcon::filled(QStringLiteral("credit_card")));
    MerovinSelectCardData data;
    data.leading = tile;
    data.title = card.title;
    data.subtitle = card.subtitle;
    data.badge = card.badge;
    data.selected = card.selected;
    data.dimmed = card.dimmed;
    if (!card.id.isEmpty()) {
        data.onTap = [this, id = card.id] { toggleDesktopActiveTemplate(services_, id); };
    }
    auto* edit = new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("edit")), texts::edit(*texts),
                                       [this, record = card.record] { openHub(record); });
    edit->setObjectName(QStringLiteral("template-edit-") + card.id);
    data.trailing = edit;
    auto* view = new MerovinSelectCard(data);
    view->setObjectName(QStringLiteral("template-card-") + card.id);
    view->setAccessibleName(card.title);
    return view;
}

QWidget* TemplatesScreen::loadingView(const QString& key, const QString& text)
{
    return row(key, text, [&] {
        const TemplateListMetrics& m = kTemplateListMetrics;
        auto* holder = new QWidget();
        holder->setObjectName(key);
        auto* column = new QVBoxLayout(holder);
        column->setSpacing(m.loaderGap);
        column->addStretch(1);
        column->addWidget(new MerovinLoader(m.loader), 0, Qt::AlignHCenter);
        column->addWidget(
            new MerovinText(text, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary)), 0,
            Qt::AlignHCenter);
        column->addStretch(1);
        return holder;
    });
}

void TemplatesScreen::scheduleRetry()
{
    retryPending_ = true;
    runAfterNextFrame(this, [this] { scope_.start([this] { return retryAfterRefusal(); }); });
}

QCoro::Task<> TemplatesScreen::retryAfterRefusal()
{
    co_await clock_.sleep(kPermissionRetryMs);
    QPointer<TemplatesProvider> store = services_.templates;
    if (store) {
        co_await store->refreshTemplates();
    }
}

void TemplatesScreen::createTemplate()
{
    scope_.start([this] { return openDesktopTemplateDesigner(this, services_); });
}

void TemplatesScreen::openHub(const TemplateRecord& record)
{
    const std::optional<QString> id = templateIdOf(record);
    if (!id || !services_.navigateWith) {
        return;
    }
    QVariantMap extra;
    extra.insert(QStringLiteral("template"), QVariant::fromValue(record));
    extra.insert(QStringLiteral("passTemplate"), QVariant::fromValue(templatePassDesign(record)));
    services_.navigateWith(QStringLiteral("/templates/") + *id, extra);
}

} // namespace merovin
