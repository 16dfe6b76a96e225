#include "app/screens/templates/template_picker_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts.h"
#include "app/models/active_template_rules.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/screens/templates/template_screen_metrics.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"
#include "app/utils/friendly_error.h"
#include "platform/async/task_scope.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

QWidget* loadingView(const QString& text)
{
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("template-picker-loading"));
    auto* column = new QVBoxLayout(view);
    column->addStretch();
    column->addWidget(new MerovinLoader(72), 0, Qt::AlignHCenter);
    auto* label = new MerovinText(text, merovinFont(14), palette::color(palette::kSecondary), 0);
    label->setAlignment(Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(label);
    column->addStretch();
    return view;
}

// The preview of a record whose pass design is stored as a JSON text.
QString pickerPreviewUrl(const TemplateRecord& record)
{
    const firestore::Value* pass = record.find("pass");
    if (pass && !pass->isString()) {
        return {};
    }
    return desktopTemplateIconUrl(&record);
}

} // namespace

TemplatePickerScreen::TemplatePickerScreen(TemplateScreenServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("template-picker-screen"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (services_.account) {
        connect(services_.account, &AccountSource::changed, this, &TemplatePickerScreen::rebuild);
    }
    if (services_.templates) {
        connect(services_.templates, &TemplatesProvider::changed, this, &TemplatePickerScreen::rebuild);
    }
    rebuild();
}

void TemplatePickerScreen::rebuild()
{
    if (rebuilding_) {
        return;
    }
    rebuilding_ = true;
    if (services_.templates) {
        services_.templates->initialize(services_.account);
    }
    if (page_) {
        page_->hide();
        page_->deleteLater();
    }
    const ScreenTexts texts(this);
    const bool loading = !services_.account || services_.account->isLoading();
    const bool ready = services_.account && !loading && services_.account->effectiveUserId() &&
                       services_.account->errorText().isEmpty();
    MerovinPageData data;
    data.title = texts->chooseDefaultTemplateTitle();
    if (ready) {
        auto* add = new HeaderAddButton([this] { scope_.start([this] { return openDesktopDesigner(); }); },
                                        texts->createTemplate());
        add->setObjectName(QStringLiteral("template-picker-create"));
        data.actions = {add};
    }
    data.body = buildBody();
    auto* page = new MerovinPage(data);
    page_ = page;
    layout_->addWidget(page);
    rebuilding_ = false;
}

QWidget* TemplatePickerScreen::buildBody()
{
    const ScreenTexts texts(this);
    AccountSource* account = services_.account;
    if (!account || account->isLoading() || (!account->effectiveUserId() && account->errorText().isEmpty())) {
        return loadingView(texts->loadingUserData());
    }
    if (!account->errorText().isEmpty()) {
        return new MerovinErrorState(
            texts->errorLoadingUserData(account->errorText()),
            [this] {
                if (services_.loadUserData) {
                    services_.loadUserData();
                }
            },
            {}, QStringLiteral("template-picker-user-retry"));
    }
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kTemplateScreenMetrics.bodyPadding);
    column->setSpacing(kTemplateScreenMetrics.pickerGap);
    column->addWidget(
        new MerovinText(texts->chooseDefaultTemplateBody(), merovinFont(14), palette::color(palette::kSecondary), 0));
    column->addWidget(buildTemplateArea(), 1);
    auto* row = new QHBoxLayout();
    row->addStretch();
    auto* proceed = new MerovinButton(
        texts->continueLabel(),
        chosen_ ? std::function<void()>([this] { scope_.start([this] { return saveTemplateAndContinue(); }); })
                : std::function<void()>(),
        MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, saving_);
    proceed->setObjectName(QStringLiteral("template-picker-continue"));
    row->addWidget(proceed);
    column->addLayout(row);
    return body;
}

QWidget* TemplatePickerScreen::buildTemplateArea()
{
    const ScreenTexts texts(this);
    TemplatesProvider* store = services_.templates;
    if (!store) {
        return loadingView(texts->loadingTemplates());
    }
    // A refusal is retried once for the page (it may predate a grant that has landed since); after that
    // it is shown with its retry button instead of re-subscribing on every redraw.
    if (store->error() && store->permissionDenied() && services_.account->effectiveUserId() && !store->isLoading() &&
        !permissionRetried_) {
        permissionRetried_ = true;
        QPointer<TemplatesProvider> target = store;
        QTimer::singleShot(0, this, [target] {
            if (target) {
                TaskScope::application().start([target] { return target->refreshTemplates(); });
            }
        });
    }
    if (!store->error() || store->isLoading()) {
        if (store->isLoading() && store->templates().empty()) {
            return loadingView(texts->loadingTemplates());
        }
        if (!store->templates().empty()) {
            const TemplateTypes types = templateTypesById(store->templates());
            QList<QWidget*> cards;
            for (const TemplateRecord& record : store->templates()) {
                cards.append(buildCard(record, types));
            }
            auto* scroll = new QScrollArea();
            scroll->setObjectName(QStringLiteral("template-picker-grid"));
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(new MerovinAdaptiveGrid(cards, 8));
            scroll->viewport()->setAutoFillBackground(false);
            scroll->widget()->setAutoFillBackground(false);
            return scroll;
        }
        auto* create = new MerovinButton(
            texts->createTemplate(), [this] { scope_.start([this] { return openDesktopDesigner(); }); },
            MerovinButton::Variant::primary, MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("add")));
        create->setObjectName(QStringLiteral("template-picker-empty-create"));
        auto* empty = new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("credit_card")),
                                            texts->noTemplatesFound(), texts->needTemplateToContinue(), create);
        empty->setObjectName(QStringLiteral("template-picker-empty"));
        return empty;
    }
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
        {}, QStringLiteral("template-picker-retry"));
    error->setObjectName(QStringLiteral("template-picker-error"));
    return error;
}

QWidget* TemplatePickerScreen::buildCard(const TemplateRecord& record, const TemplateTypes& types)
{
    const ScreenTexts texts(this);
    const auto id = templateText(record, "id");
    const QString url = pickerPreviewUrl(record);
    const std::optional<QString> primaryType =
        selection_.isEmpty() ? std::nullopt : templateTypeIn(types, selection_.first());
    MerovinSelectCardData data;
    data.leading = new MerovinImageTile(url.isEmpty() ? std::nullopt : std::optional<QString>(url),
                                        MerovinIcon::filled(QStringLiteral("credit_card")));
    data.title = templateText(record, "name").value_or(texts->unnamedTemplate());
    data.selected = id && selection_.contains(*id);
    data.dimmed = !selection_.isEmpty() && templateTypeOf(record) != primaryType;
    if (id) {
        data.onTap = [this, id = *id] { tap(id); };
    } else {
        data.onTap = [] {};
    }
    auto* card = new MerovinSelectCard(data);
    card->setObjectName(QStringLiteral("template-picker-card-") + id.value_or(QString()));
    return card;
}

void TemplatePickerScreen::tap(const QString& id)
{
    const TemplateList& templates = services_.templates->templates();
    selection_ = toggledTemplateSet(selection_, id, templateTypesById(templates));
    const TemplateRecord* first = nullptr;
    for (const TemplateRecord& record : templates) {
        if (templateText(record, "id") == selection_.first()) {
            first = &record;
            break;
        }
    }
    chosen_ = first ? std::optional<TemplateRecord>(*first) : std::nullopt;
    rebuild();
}

QCoro::Task<> TemplatePickerScreen::saveTemplateAndContinue()
{
    if (!chosen_) {
        co_return;
    }
    const TemplateRecord chosen = *chosen_;
    const QString chosenId = templateText(chosen, "id").value_or(QString());
    const QStringList selection = selection_;
    saving_ = true;
    rebuild();
    const QPointer<TemplatePickerScreen> self = this; // leaving for /members ends the page
    try {
        // Saved in the application's scope: the choice is kept when the page closes first.
        auto save = [chosen, chosenId, selection]() -> QCoro::Task<> {
            co_await DefaultTemplateService::setDefaultTemplate(chosen);
            const QStringList set =
                !selection.isEmpty() && selection.first() == chosenId ? selection : QStringList{chosenId};
            co_await ActiveTemplateSet::save(set);
        };
        QCoro::Task<> saving = TaskScope::application().run(std::move(save));
        co_await std::move(saving);
        if (services_.selection) {
            services_.selection->selectTemplate(chosenId, chosen);
            services_.selection->setSelectedTemplateIds(ActiveTemplateSet::saved().value());
        }
        if (services_.navigate) {
            services_.navigate(QStringLiteral("/members"));
        }
    } catch (...) {
        rethrowIfCancelled();
        const ScreenTexts texts(this);
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts->failedToSelectTemplate(friendlyErrorMessage(std::current_exception())), options);
    }
    if (self) {
        self->saving_ = false;
        self->rebuild();
    }
}

QCoro::Task<> TemplatePickerScreen::openDesktopDesigner()
{
    const auto created = co_await openDesktopTemplateDesigner(this, services_);
    if (created && services_.navigate) {
        services_.navigate(QStringLiteral("/members"));
    }
}

} // namespace merovin
