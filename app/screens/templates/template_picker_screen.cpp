/*
 * Lets the user choose a default template and an active set, and stores both. refresh() rebuilds
 * the page from the account, the templates provider and the local choice: body() settles the
 * account's state first, then templateArea() picks between loading, cards, empty and error. tap()
 * changes the choice and asks for a new refresh; saveTemplateAndContinue() writes it, updates the
 * app's selection and navigates on. Rows carry a name and a value that must cover whatever their
 * builder shows.
 */
#include "app/screens/templates/template_picker_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/models/active_template_rules.h"
#include "app/providers/account_source.h"
#include "app/providers/desk_template_choice.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/desktop_active_template_list.h"
#include "app/screens/templates/template_screen_metrics.h"
#include "app/screens/templates/template_tile_images.h"
#include "app/screens/templates/templates_error_state.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/account/account_avatar_button.h"
#include "platform/async/task_scope.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The preview of a record whose pass design is stored as a JSON text.
QString pickerPreviewUrl(const TemplateRecord& record)
{
    // A record without a pass still goes on to the icon lookup; a pass that is present but not
    // stored as text gives no preview.
    const firestore::Value* pass = record.find("pass");
    if (pass && !pass->isString()) {
        return {};
    }
    return desktopTemplateIconUrl(&record);
}

} // namespace

TemplatePickerScreen::TemplatePickerScreen(TemplateScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("template-picker-screen"));
    subscribe(services_.account, &AccountSource::changed);
    subscribe(services_.templates, &TemplatesProvider::changed);
    refreshNow();
}

void TemplatePickerScreen::refresh()
{
    if (services_.templates) {
        // Runs on every refresh, so initialize() has to tolerate repeated calls with the same
        // account.
        services_.templates->initialize(services_.account);
    }
    const ScreenTexts texts(this);
    // A missing account counts as loading. Creating a template is offered only once a user id is
    // known and no account error stands.
    const bool loading = !services_.account || services_.account->isLoading();
    const bool ready = services_.account && !loading && services_.account->effectiveUserId() &&
                       services_.account->errorText().isEmpty();
    QList<QWidget*> actions;
    if (ready) {
        actions.append(row(QStringLiteral("action-create"), texts::createTemplate(*texts), [&] {
            auto* add = new HeaderAddButton([this] { scope_.start([this] { return openDesktopDesigner(); }); },
                                            texts::createTemplate(*texts));
            add->setObjectName(QStringLiteral("template-picker-create"));
            return add;
        }));
    }
    // The way out of the picker: another account, or logout, whatever the templates' state.
    actions.append(row(QStringLiteral("avatar"), true, [&] { return new AccountAvatarButton(services_.switching); }));
    QWidget* bar = box(QStringLiteral("actions"), Qt::Horizontal, actions, {}, kPageMetrics.actionGap);
    QWidget* shown = body();
    showPage(texts::chooseDefaultTemplateTitle(*texts), std::nullopt, shown, [bar] { return QList<QWidget*>{bar}; });
}

QWidget* TemplatePickerScreen::loadingView(const QString& text)
{
    // Both callers share this row name. body() returns before templateArea() runs when it shows
    // its own loading text, so one refresh uses the name once; the text is the value, so a changed
    // message gives a changed row.
    return row(QStringLiteral("loading"), text, [&] {
        const TemplateListMetrics& m = kTemplateListMetrics;
        auto* view = new QWidget();
        view->setObjectName(QStringLiteral("template-picker-loading"));
        auto* column = new QVBoxLayout(view);
        column->addStretch();
        column->addWidget(new MerovinLoader(m.loader), 0, Qt::AlignHCenter);
        auto* label = new MerovinText(text, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
        label->setAlignment(Qt::AlignHCenter);
        column->addSpacing(m.loaderGap);
        column->addWidget(label);
        column->addStretch();
        return view;
    });
}

QWidget* TemplatePickerScreen::body()
{
    const ScreenTexts texts(this);
    AccountSource* account = services_.account;
    // No user id and no error yet also counts as loading. An error without a user id falls through
    // to the error state below, which offers a retry.
    if (!account || account->isLoading() || (!account->effectiveUserId() && account->errorText().isEmpty())) {
        return loadingView(texts::loadingUserData(*texts));
    }
    if (!account->errorText().isEmpty()) {
        const QString message = texts::errorLoadingUserData(*texts, account->errorText());
        return row(QStringLiteral("user-error"), message, [&] {
            return new MerovinErrorState(
                message,
                [this] {
                    if (services_.loadUserData) {
                        services_.loadUserData();
                    }
                },
                {}, QStringLiteral("template-picker-user-retry"));
        });
    }
    // From here the account exists, has a user id and has no error; templateArea() relies on this
    // when it reads the account without a null check.
    QList<QWidget*> rows;
    rows.append(row(QStringLiteral("intro"), texts::chooseDefaultTemplateBody(*texts), [&] {
        return new MerovinText(texts::chooseDefaultTemplateBody(*texts), merovinFont(MerovinFontRole::body),
                               palette::color(palette::kSecondary), 0);
    }));
    rows.append(templateArea());
    // Whether the button has an action is fixed when it is built, so the chosen and saving flags
    // belong in the row's value. Before a pick the value is {"", "", label}; after it {"chosen",
    // "", label}, which calls for a button with a callback.
    const QStringList proceedView{chosen_ ? QStringLiteral("chosen") : QString(),
                                  saving_ ? QStringLiteral("saving") : QString(), texts::continueLabel(*texts)};
    QWidget* proceed = row(QStringLiteral("continue"), proceedView, [&] {
        auto* button = new MerovinButton(
            texts::continueLabel(*texts),
            chosen_ ? std::function<void()>([this] { scope_.start([this] { return saveTemplateAndContinue(); }); })
                    : std::function<void()>(),
            MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, saving_);
        button->setObjectName(QStringLiteral("template-picker-continue"));
        return button;
    });
    QWidget* proceedRow = box(QStringLiteral("continue-row"), Qt::Horizontal, {proceed});
    proceedRow->layout()->setAlignment(proceed, Qt::AlignTrailing | Qt::AlignVCenter);
    rows.append(proceedRow);
    return box(QStringLiteral("body"), Qt::Vertical, rows, kTemplateScreenMetrics.bodyPadding,
               kTemplateScreenMetrics.pickerGap);
}

QWidget* TemplatePickerScreen::templateArea()
{
    const ScreenTexts texts(this);
    TemplatesProvider* store = services_.templates;
    // Without a provider there is nothing to report yet, so the area shows loading rather than an
    // error.
    if (!store) {
        return loadingView(texts::loadingTemplates(*texts));
    }
    // A refusal is retried once for the page (it may predate a grant that has landed since); after that
    // it is shown with its retry button instead of re-subscribing on every redraw.
    if (store->error() && store->permissionDenied() && services_.account->effectiveUserId() && !store->isLoading() &&
        !permissionRetried_) {
        // Set before the retry is scheduled, so redraws caused by that retry cannot schedule
        // another. It is not reset, which limits the page to one automatic retry in its lifetime.
        permissionRetried_ = true;
        QPointer<TemplatesProvider> target = store;
        // The refresh waits for the event loop, so the provider is not changed while this page is
        // still being built. The timer is dropped if the page dies first; once started, the
        // refresh belongs to the application's scope and outlives the page.
        QTimer::singleShot(0, this, [target] {
            if (target) {
                TaskScope::application().start([target] { return target->refreshTemplates(); });
            }
        });
    }
    // An old error is ignored while a reload runs. After a refusal this pass still shows the
    // error, since the retry has not started; once the provider reports loading, the cards or the
    // loader take its place.
    if (!store->error() || store->isLoading()) {
        if (store->isLoading() && store->templates().empty()) {
            return loadingView(texts::loadingTemplates(*texts));
        }
        // Templates already loaded stay visible during a reload; the loader is for an empty list.
        if (!store->templates().empty()) {
            return grid();
        }
        return row(QStringLiteral("empty"), true, [&] {
            auto* create = new MerovinButton(
                texts::createTemplate(*texts), [this] { scope_.start([this] { return openDesktopDesigner(); }); },
                MerovinButton::Variant::primary, MerovinButtonSize::regular,
                MerovinIcon::filled(QStringLiteral("add")));
            create->setObjectName(QStringLiteral("template-picker-empty-create"));
            auto* empty =
                new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("credit_card")),
                                      texts::noTemplatesFound(*texts), texts::needTemplateToContinue(*texts), create);
            empty->setObjectName(QStringLiteral("template-picker-empty"));
            return empty;
        });
    }
    // Every path through the branch above returns, so an error is set here and can be
    // dereferenced.
    const QString message = templatesErrorText(*texts.operator->(), *store->error());
    return row(QStringLiteral("error"), message, [&] {
        return templatesErrorState(store, message, QStringLiteral("template-picker-retry"),
                                   QStringLiteral("template-picker-error"));
    });
}

// The cards in a scroll area kept across updates: a changed card set is laid out anew inside it, so the
// list keeps its scroll position.
QWidget* TemplatePickerScreen::grid()
{
    const ScreenTexts texts(this);
    const TemplateList& templates = services_.templates->templates();
    const TemplateTypes types = templateTypesById(templates);
    // The first selected template decides which type the set is built around; with no selection
    // there is no such type and nothing is dimmed.
    const std::optional<QString> primaryType =
        selection_.isEmpty() ? std::nullopt : templateTypeIn(types, selection_.first());
    // Holds everything a card displays. The defaulted comparison lets two card lists be compared
    // as row values, so a new visible property has to be added here or its change goes unnoticed.
    struct Card {
        QString id;
        QString title;
        QString url;
        bool selected = false;
        bool dimmed = false;
        bool operator==(const Card&) const = default;
    };
    std::vector<Card> cards;
    for (const TemplateRecord& record : templates) {
        const auto id = templateText(record, "id");
        Card card;
        card.id = id.value_or(QString());
        card.title = templateText(record, "name").value_or(texts::unnamedTemplate(*texts));
        card.url = pickerPreviewUrl(record);
        // A record without an id can never be selected, and its card gets a tap handler that does
        // nothing.
        card.selected = id && selection_.contains(*id);
        // With a loyalty template selected first, cards of another type are dimmed. They keep
        // their tap handler, so tapping one still reaches tap().
        card.dimmed = !selection_.isEmpty() && templateTypeOf(record) != primaryType;
        cards.push_back(std::move(card));
    }
    QWidget* shown = row(QStringLiteral("cards"), cards, [&] {
        QList<QWidget*> children;
        for (const Card& card : cards) {
            MerovinSelectCardData data;
            data.leading = new MerovinImageTile(card.url.isEmpty() ? std::nullopt : std::optional<QString>(card.url),
                                                MerovinIcon::filled(QStringLiteral("credit_card")));
            data.title = card.title;
            data.selected = card.selected;
            data.dimmed = card.dimmed;
            if (!card.id.isEmpty()) {
                // The id is copied into the handler, because the card list is local and gone by
                // the time of a tap.
                data.onTap = [this, id = card.id] { tap(id); };
            } else {
                data.onTap = [] {};
            }
            auto* view = new MerovinSelectCard(data);
            view->setObjectName(QStringLiteral("template-picker-card-") + card.id);
            children.append(view);
        }
        auto* arranged = new MerovinAdaptiveGrid(children, kTemplateListMetrics.gridSpacing);
        arranged->setAutoFillBackground(false);
        // Runs after the tiles have been placed in the grid, since the loader is handed the grid
        // and not the single tiles.
        loadTemplateTileImages(arranged, scope_, services_.fetchImage);
        return arranged;
    });
    QWidget* holder = box(QStringLiteral("cards-holder"), Qt::Vertical, {shown});
    // The constant value keeps the scroll area in place; new cards come in through the holder,
    // which the scroll area owns after setWidget().
    return row(QStringLiteral("grid"), true, [&] {
        auto* scroll = new QScrollArea();
        scroll->setObjectName(QStringLiteral("template-picker-grid"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(holder);
        scroll->viewport()->setAutoFillBackground(false);
        // setWidget() switches the widget's background fill on, so this has to come after it.
        holder->setAutoFillBackground(false);
        return scroll;
    });
}

void TemplatePickerScreen::tap(const QString& id)
{
    const TemplateList& templates = services_.templates->templates();
    // The loop below calls first() on the result, so toggledTemplateSet() must return a non-empty
    // list.
    selection_ = toggledTemplateSet(selection_, id, templateTypesById(templates));
    const TemplateRecord* first = nullptr;
    for (const TemplateRecord& record : templates) {
        if (templateText(record, "id") == selection_.first()) {
            first = &record;
            break;
        }
    }
    // The chosen default is the first entry of the set: for [A, B] it is A. The record is copied,
    // so it does not depend on the provider's list, and it is cleared when no record has that id.
    chosen_ = first ? std::optional<TemplateRecord>(*first) : std::nullopt;
    requestRefresh();
}

QCoro::Task<> TemplatePickerScreen::saveTemplateAndContinue()
{
    if (!chosen_) {
        co_return;
    }
    // Choice and set are copied before the first suspension, because a tap during the save may
    // change the members.
    const TemplateRecord chosen = *chosen_;
    const QString chosenId = templateText(chosen, "id").value_or(QString());
    const QStringList selection = selection_;
    saving_ = true;
    requestRefresh();
    const QPointer<TemplatePickerScreen> self = this; // leaving for /members ends the page
    try {
        // Saved in the application's scope: the choice is kept when the page closes first.
        auto save = [chosen, chosenId, selection]() -> QCoro::Task<> {
            co_await storeDefaultTemplate(chosen);
            // The active set must start with the default template. With A chosen, [A, B] is stored
            // as it is, while an empty set or one starting with another id becomes [A]. If storing
            // the default throws, the set is not written.
            const QStringList set =
                !selection.isEmpty() && selection.first() == chosenId ? selection : QStringList{chosenId};
            co_await storeActiveTemplateSet(set);
        };
        QCoro::Task<> saving = TaskScope::application().run(std::move(save));
        co_await std::move(saving);
        if (services_.selection) {
            services_.selection->selectTemplate(chosenId, chosen);
            // Reads the set back from storage, so it has to follow the finished save.
            services_.selection->setSelectedTemplateIds(storedActiveTemplateSet());
        }
        if (services_.navigate) {
            services_.navigate(QStringLiteral("/members"));
        }
    } catch (const std::exception&) {
        const ScreenTexts texts(this);
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts::failedToSelectTemplate(*texts, friendlyErrorMessage(std::current_exception())),
                         options);
    }
    // Reached after success and failure alike. After a failure the choice is still there, so
    // Continue becomes usable again for another try.
    if (self) {
        self->saving_ = false;
        self->requestRefresh();
    }
}

QCoro::Task<> TemplatePickerScreen::openDesktopDesigner()
{
    const auto created = co_await openDesktopTemplateDesigner(this, services_);
    // Without a created template the picker stays open with its choice unchanged.
    if (created && services_.navigate) {
        services_.navigate(QStringLiteral("/members"));
    }
}

} // namespace merovin
