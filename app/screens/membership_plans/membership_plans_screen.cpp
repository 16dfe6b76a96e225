/*
 * Builds the plans page from live providers and runs its edits as coroutines. Each refresh reads
 * the end-of-day value, the permission, the selected template and the plan store anew, so the
 * handlers change state and ask for a refresh instead of touching widgets. The constructor draws
 * once, then a task in the page's scope waits for a signed-in account before it reads the stored
 * settings. Clicks carry a plan id, which is looked up again in the store before a sheet opens.
 * Archiving goes through a confirmation sheet and ends in a toast.
 */
#include "app/screens/membership_plans/membership_plans_screen.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/membership_plans/membership_plan_dialog.h"
#include "app/screens/membership_plans/membership_plan_form_rules.h"
#include "app/screens/membership_plans/membership_plan_metrics.h"
#include "app/screens/membership_plans/membership_plan_resources.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Pause in milliseconds between two looks at the account in setUp.
constexpr qint64 kAccountPollMs = 100;

// Picks the icon at the start of a plan's row from the plan's type.
MerovinIcon kindIcon(MembershipType type)
{
    switch (type) {
    case MembershipType::timeOnly:
        return MerovinIcon::outlined(QStringLiteral("schedule"));
    case MembershipType::timeWithQuantity:
        return MerovinIcon::outlined(QStringLiteral("confirmation_number"));
    case MembershipType::employee:
        return MerovinIcon::outlined(QStringLiteral("badge"));
    }
    // Reached only by a value outside the cases above; such a plan gets the clock icon of the
    // time-only type.
    return MerovinIcon::outlined(QStringLiteral("schedule"));
}

// Archives the plan; a failure is kept in `failure` and the sheet closes all the same.
QCoro::Task<bool> archiveKeepingFailure(QPointer<MembershipPlansProvider> store, QString planId,
                                        std::shared_ptr<std::optional<QString>> failure)
{
    // The parameters are taken by value because the coroutine may still run after its caller's
    // arguments are gone. An exception ends here as text in the shared `failure`, so it does not
    // travel on into the sheet that runs this action.
    try {
        if (store) {
            co_await store->deletePlan(planId);
        }
    } catch (const std::exception&) {
        *failure = friendlyErrorMessage(std::current_exception());
    }
    // True reports that the action has ended, not that it succeeded; confirmArchive tells the two
    // apart by looking into `failure`.
    co_return true;
}

} // namespace

// Takes the services by value; the providers behind them are plain pointers that this page does
// not own.
MembershipPlansScreen::MembershipPlansScreen(MembershipPlansScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    // The icons must be registered before the first refresh builds widgets that name them.
    ensureMembershipPlanResources();
    setObjectName(QStringLiteral("membership-plans-screen"));
    subscribe(services_.plans, &MembershipPlansProvider::changed);
    if (services_.selection) {
        connect(services_.selection, &GlobalTemplateProvider::changed, this, &MembershipPlansScreen::followTemplate);
    }
    // Draws the page at once from what the providers hold now; setUp may have to wait for the
    // account and fills in the rest later.
    refreshNow();
    scope_.start([this] { return setUp(); });
}

MembershipPlansScreen::~MembershipPlansScreen() = default;

// Reads the selection itself and not templateId_, so the list matches the provider at the moment
// of the call. Without a plan store the result is empty; without a selection provider it is the
// same as with no template selected.
std::vector<MembershipPlan> MembershipPlansScreen::shownPlans() const
{
    if (!services_.plans) {
        return {};
    }
    const std::optional<QString> selected =
        services_.selection ? services_.selection->selectedTemplateId() : std::nullopt;
    return selected ? services_.plans->getPlansByTemplate(*selected) : services_.plans->activePlans();
}

// Compares the reported selection with the id last noted in templateId_, because the provider's
// signal does not say what changed. With "a" noted and "a" reported nothing happens; with "a"
// noted and none reported the ids differ, and the refresh lists every active plan.
void MembershipPlansScreen::followTemplate()
{
    const std::optional<QString> selected =
        services_.selection ? services_.selection->selectedTemplateId() : std::nullopt;
    if (selected != templateId_) {
        qCDebug(lcMemberships).noquote() << "MembershipPlansScreen: Template changed from"
                                         << templateId_.value_or(QStringLiteral("none")) << "to"
                                         << selected.value_or(QStringLiteral("none"));
        templateId_ = selected;
        requestRefresh();
    }
}

// Polls until there is a user id, since the settings read below belong to an account. The loop has
// no limit of its own.
QCoro::Task<> MembershipPlansScreen::setUp()
{
    while (!services_.account || !services_.account->effectiveUserId()) {
        co_await Clock::instance().sleep(kAccountPollMs);
    }
    // Two separate tasks, so a slow or failing read of one setting does not hold up the other.
    scope_.start([this] { return readEndOfDay(); });
    scope_.start([this] { return loadDefaultTemplate(); });
}

// Replaces the initial value of the switch with the stored one and redraws. Without a reader the
// initial value stays.
QCoro::Task<> MembershipPlansScreen::readEndOfDay()
{
    if (!services_.readEndOfDay) {
        co_return;
    }
    QCoro::Task<bool> reading = services_.readEndOfDay();
    const bool value = co_await std::move(reading);
    endOfDay_ = value;
    requestRefresh();
}

// Selects the desk's stored default template when nothing is selected yet. The page needs both the
// selection provider and the stored value for this; if either is absent, the selection stays as it
// is.
QCoro::Task<> MembershipPlansScreen::loadDefaultTemplate()
{
    try {
        // A template already selected wins over the stored default, which is then not read at all.
        if (services_.selection && services_.selection->selectedTemplateId()) {
            templateId_ = services_.selection->selectedTemplateId();
            co_return;
        }
        if (!services_.storedDefaultTemplate) {
            co_return;
        }
        QCoro::Task<std::optional<StoredDefaultTemplate>> reading = services_.storedDefaultTemplate();
        const std::optional<StoredDefaultTemplate> stored = co_await std::move(reading);
        if (stored && services_.selection) {
            templateId_ = stored->id;
            services_.selection->selectTemplate(stored->id, stored->record);
        }
    } catch (const std::exception&) {
        // A default that can't be read is only logged, as the page also works without one.
        qCDebug(lcMemberships).noquote() << "Error loading default template:"
                                         << exceptionText(std::current_exception());
    }
}

// Stores the new value first and only then shows it, so the switch does not run ahead of the
// stored setting. Without a writer the value changes on this page alone.
QCoro::Task<> MembershipPlansScreen::writeEndOfDay(bool value)
{
    // A copy of the function goes into the application-wide task, which therefore does not reach
    // back into a page that may be gone.
    const std::function<QCoro::Task<>(bool)> write = services_.writeEndOfDay;
    if (write) {
        // The setting is stored even when the page closes meanwhile.
        const std::function<QCoro::Task<>()> storing = [write, value] { return write(value); };
        co_await TaskScope::application().run(storing);
    }
    endOfDay_ = value;
    requestRefresh();
}

// Assembles the whole page again: the settings section, the plans part and the header's add
// button. It runs after every change, so it must only read state and never start work itself.
void MembershipPlansScreen::refresh()
{
    const ScreenTexts t(nullptr);
    MerovinSwitchTileData endOfDay;
    endOfDay.icon = MerovinIcon::outlined(QStringLiteral("event"));
    endOfDay.title = texts::normalizeMembershipExpiration(*t);
    endOfDay.subtitle = texts::normalizeMembershipExpirationDescription(*t);
    endOfDay.value = endOfDay_;
    // The handler is set only for a login that may edit; otherwise the tile shows the value
    // without one.
    if (mayEditPlans()) {
        endOfDay.onChanged = [this](bool value) { scope_.start([this, value] { return writeEndOfDay(value); }); };
    }
    QWidget* endOfDayRow = switchRow(QStringLiteral("membership-plans-end-of-day"), endOfDay);
    endOfDayRow->setObjectName(QStringLiteral("membership-plans-end-of-day"));
    QList<QWidget*> sections{section(QStringLiteral("settings"), texts::membershipSettings(*t), {endOfDayRow})};
    sections.append(plansPart());
    // The add button follows the same permission as the row buttons, so a login without it gets an
    // empty list of header actions.
    showSections(texts::membershipPlans(*t), kMembershipPlanMetrics.contentWidth, sections, [this, &t] {
        if (!mayEditPlans()) {
            return QList<QWidget*>{};
        }
        auto* add = new HeaderAddButton([this] { openAddDialog(); }, texts::addMembershipPlan(*t));
        add->setObjectName(QStringLiteral("membership-plans-add"));
        return QList<QWidget*>{add};
    });
}

// Returns exactly one widget for the state of the store, tested in this order: loading, error, no
// plans, list. The order matters: while the store loads, an error or plans it may still hold are
// not shown.
QWidget* MembershipPlansScreen::plansPart()
{
    const ScreenTexts t(nullptr);
    MembershipPlansProvider* store = services_.plans;
    if (!store || store->isLoading()) {
        return row(QStringLiteral("membership-plans-loading"), true, [] {
            auto* holder = new QWidget();
            holder->setObjectName(QStringLiteral("membership-plans-loading"));
            auto* column = new QVBoxLayout(holder);
            // The padding goes above and below only: with 24 pixels on each side, a loader of 72
            // takes up 120 pixels of height.
            const int padding = kMembershipPlanMetrics.loaderPadding;
            column->setContentsMargins(QMargins(0, padding, 0, padding));
            column->addWidget(new MerovinLoader(kMembershipPlanMetrics.loaderSize), 0, Qt::AlignCenter);
            return holder;
        });
    }
    if (store->error()) {
        // The store's error is either this code word, which is translated here, or a text that is
        // shown as it stands.
        const QString message = *store->error() == QLatin1String("authenticationRequired")
                                    ? texts::authenticationRequired(*t)
                                    : *store->error();
        return row(QStringLiteral("membership-plans-error"), message, [this, &message] {
            // The retry button may be clicked after the provider has been destroyed; the QPointer
            // is null then and the click does nothing.
            QPointer<MembershipPlansProvider> target = services_.plans;
            auto* error = new MerovinErrorState(message, [this, target] {
                if (target) {
                    scope_.start([target] { return target->loadPlans(); });
                }
            });
            error->setObjectName(QStringLiteral("membership-plans-error"));
            return error;
        });
    }
    const std::vector<MembershipPlan> plans = shownPlans();
    if (plans.empty()) {
        const bool mayEdit = mayEditPlans();
        // The permission is passed as the row's value because the button inside depends on it; the
        // two must change together.
        return row(QStringLiteral("membership-plans-empty"), mayEdit, [this, &t, mayEdit] {
            // Null without the permission, and the empty state is then given no button.
            MerovinButton* add = nullptr;
            if (mayEdit) {
                add = new MerovinButton(
                    texts::addMembershipPlan(*t), [this] { openAddDialog(); }, MerovinButton::Variant::primary,
                    MerovinButtonSize::regular, MerovinIcon::rounded(QStringLiteral("add")));
                add->setObjectName(QStringLiteral("membership-plans-empty-add"));
            }
            auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("card_membership")),
                                                texts::noMembershipPlansFound(*t),
                                                texts::addMembershipPlansToGetStarted(*t), add);
            empty->setObjectName(QStringLiteral("membership-plans-empty"));
            return empty;
        });
    }
    QList<QWidget*> rows;
    for (const MembershipPlan& plan : plans) {
        rows.append(planRow(plan));
    }
    // The value given here is just the title, so added, removed or changed plans do not show in
    // it. The rows are handed over separately below.
    QWidget* list = row(QStringLiteral("membership-plans-list"), texts::membershipPlans(*t), [&t, &rows] {
        MerovinSectionData data;
        data.title = texts::membershipPlans(*t);
        data.rows = rows;
        data.dividers = true;
        auto* shown = new MerovinSection(data);
        shown->setObjectName(QStringLiteral("membership-plans-list"));
        return shown;
    });
    // Needed on every pass, since the section may be one built earlier that still holds the former
    // rows. The cast relies on the builder above making a MerovinSection for this key.
    static_cast<MerovinSection*>(list)->setRows(rows);
    return list;
}

// Builds one plan's row under a key made from its id, so a plan with id "7" has the key "plan-7"
// wherever it stands in the list.
QWidget* MembershipPlansScreen::planRow(const MembershipPlan& plan)
{
    const ScreenTexts t(nullptr);
    const QString subtitle = planRowSubtitle(plan, *t);
    const bool mayEdit = mayEditPlans();
    // Everything the row shows must be in this list: the type stands for the icon, and the last
    // word for the visibility of the buttons. Something drawn below but left out here could stay
    // outdated on the screen.
    const QStringList view{plan.name, subtitle, membershipTypeName(plan.type), mayEdit ? "edit" : "view"};
    // The click handlers run long after `plan`, a reference into the caller's list, has ended, so
    // they capture a copy of the id.
    const QString id = plan.id;
    return row(QStringLiteral("plan-") + id, view, [this, &t, &plan, &subtitle, id, mayEdit] {
        auto* trailing = new QWidget();
        auto* buttons = new QHBoxLayout(trailing);
        buttons->setContentsMargins(QMargins());
        buttons->setSpacing(kMembershipPlanMetrics.rowButtonGap);
        auto* edit = new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("edit")), texts::editMembershipPlan(*t),
                                           [this, id] { openEditDialog(id); });
        edit->setObjectName(QStringLiteral("membership-plan-edit-") + id);
        auto* remove = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("delete")), texts::deleteMembershipPlan(*t),
            [this, id] { archivePlan(id); }, true);
        remove->setObjectName(QStringLiteral("membership-plan-delete-") + id);
        buttons->addWidget(edit);
        buttons->addWidget(remove);
        // The buttons are made in either case and hidden as a pair. The methods behind them test
        // the permission again, as it may have changed since the row was drawn.
        trailing->setVisible(mayEdit);
        MerovinSettingsTileData data;
        data.leading = new MerovinImageTile(std::nullopt, kindIcon(plan.type));
        data.title = plan.name;
        data.subtitle = subtitle;
        data.trailing = trailing;
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("membership-plan-") + id);
        return tile;
    });
}

// With no permission function set, everything is allowed; this is the case of a login outside a
// team session. Otherwise the function is asked at each call, so nothing is remembered between
// refreshes.
bool MembershipPlansScreen::mayEditPlans() const
{
    return !services_.hasMembershipPermission || services_.hasMembershipPermission(QStringLiteral("plans.edit"));
}

// The sheet starts with the template selected at the time of the click, or with none.
void MembershipPlansScreen::openAddDialog()
{
    if (!mayEditPlans()) {
        return;
    }
    MembershipPlanDialog::openAdd(this, services_,
                                  services_.selection ? services_.selection->selectedTemplateId() : std::nullopt);
}

// Fetches the plan by id at the moment of the click, so the sheet opens with the store's present
// data and not with what the row was drawn from. If the plan has gone meanwhile, nothing opens.
void MembershipPlansScreen::openEditDialog(const QString& planId)
{
    if (!mayEditPlans()) {
        return;
    }
    if (const std::optional<MembershipPlan> plan =
            services_.plans ? services_.plans->getPlanById(planId) : std::nullopt) {
        MembershipPlanDialog::openEdit(this, services_, *plan);
    }
}

void MembershipPlansScreen::archivePlan(const QString& planId)
{
    if (!mayEditPlans()) {
        return;
    }
    if (const std::optional<MembershipPlan> plan =
            services_.plans ? services_.plans->getPlanById(planId) : std::nullopt) {
        // The task gets its own copy of the plan, which it needs for the name and the id while the
        // confirmation is open.
        scope_.start([this, plan = *plan] { return confirmArchive(plan); });
    }
}

// Asks for confirmation, lets the sheet run the archive action, and reports the outcome in a toast
// once the sheet has closed.
QCoro::Task<> MembershipPlansScreen::confirmArchive(MembershipPlan plan)
{
    const ScreenTexts t(nullptr);
    // Shared between this coroutine and the action in the sheet: the action writes it, this side
    // reads it after the wait. Shared ownership keeps it valid whichever of them ends first.
    auto failure = std::make_shared<std::optional<QString>>();
    QPointer<MembershipPlansProvider> store = services_.plans;
    const QString planId = plan.id;
    // Captures the provider, the id and the shared failure but not the page, so the action does
    // not depend on the page's lifetime.
    MerovinConfirmAction archive = [store, planId, failure] { return archiveKeepingFailure(store, planId, failure); };
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(palette::kError);
    options.confirmKey = QStringLiteral("membership-plan-delete-confirm");
    QCoro::Task<bool> sheet = showConfirmSheet(
        this, texts::delete_(*t), MerovinIcon::outlined(QStringLiteral("delete")),
        texts::deleteMembershipPlanConfirmation(*t, plan.name), archive, texts::deleteMembershipPlan(*t), options);
    const bool confirmed = co_await std::move(sheet);
    // The sheet was left without confirming, so there is nothing to report.
    if (!confirmed) {
        co_return;
    }
    MerovinToastOptions toast;
    // Must come after the wait, because `failure` is filled while the sheet is open. A text in it
    // gives the error toast with that text; an empty one gives the success toast.
    if (*failure) {
        toast.tone = MerovinToastTone::error;
        showMerovinToast(this, texts::failedToDeleteMembershipPlan(*t, **failure), toast);
    } else {
        toast.tone = MerovinToastTone::success;
        showMerovinToast(this, texts::membershipPlanDeletedSuccess(*t), toast);
    }
}

} // namespace merovin
