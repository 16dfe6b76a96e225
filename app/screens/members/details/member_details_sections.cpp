// The three sections of the member page.
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_table.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/activity_texts.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/models/loyalty_figures.h"
#include "app/models/member_info_rules.h"
#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_page_holder.h"
#include "app/providers/templates_provider.h"
#include "app/screens/members/details/member_activity_table.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_screen.h"
#include "app/screens/members/details/member_info_grid.h"
#include "app/screens/members/details/member_passes_table.h"
#include "app/screens/members/dialogs/pass_options.h"
#include "app/screens/members/member_rights.h"
#include "app/widgets/activity/activity_filter_toggles.h"
#include "platform/async/clock.h"

namespace merovin {

namespace {

// Holds the member record and the form fields by value, so a change in either makes the view
// differ from the previous one.
struct InfoView {
    bool loading = true;
    MemberRecord member;
    FormFieldList fields;
    bool operator==(const InfoView&) const = default;
};

// What the passes content depends on. The passes themselves are not compared: a change inside one
// is noticed through the holder's passesShown() number or through one of the values derived here.
// The rights are included because they decide which buttons the content offers.
struct PassesView {
    bool loading = false;
    int shown = 0;
    QStringList names;
    bool canEmulate = false;
    bool loyalty = false;
    // Two entries for each pass, stamps first and then points. Two passes of which only the first
    // can change stamps give true, false, false, false.
    QList<bool> loyaltyRows;
    QDate today;
    bool mayCreate = true;
    bool mayEdit = true;
    bool mayChangeLoyalty = true;
    bool operator==(const PassesView&) const = default;
};

// The events are not compared either; the holder's shown() number stands for them.
struct ActivityView {
    bool loading = false;
    int shown = 0;
    bool hasMore = false;
    bool loadingMore = false;
    bool loyalty = false;
    bool operator==(const ActivityView&) const = default;
};

// Kept apart from ActivityView, so that newly loaded events do not alter the state of the filter
// toggles.
struct PillsView {
    QList<ActivityAction> choices;
    std::optional<ActivityAction> selected;
    bool operator==(const PillsView&) const = default;
};

} // namespace

// Called by refresh() each time the member page is shown. The list order is the order of the
// sections on the page.
QList<QWidget*> MemberDetailsScreen::sections()
{
    return {infoSection(), passesSection(), activitySection()};
}

QWidget* MemberDetailsScreen::infoSection()
{
    const ScreenTexts texts(this);
    // Reads the member without a check, so this may run only in the ready phase. The section waits
    // for the template because the form fields are shown along with the member's values.
    const InfoView view{holder_->templateLoading(), holder_->member()->record, holder_->enrolFields()};
    QPointer<MemberDetailsScreen> self(this);
    QWidget* content = row(QStringLiteral("info-content"), view, [&]() -> QWidget* {
        if (view.loading) {
            return centredInHolder(new MerovinLoader(kMemberDetailsMetrics.sectionLoader),
                                   QStringLiteral("member-info-loading"));
        }
        return buildMemberInfoGrid(
            view.member, view.fields, *texts.operator->(),
            [self](const QString& phone) {
                // The number is reduced to its dialable form first; when nothing dialable is left,
                // no link is opened. Copying, below, uses the phone text as it was given.
                const QString number = dialablePhone(phone);
                if (self && !number.isEmpty()) {
                    self->openExternally(QUrl(QStringLiteral("tel:") + number));
                }
            },
            [self](const QString& phone) {
                if (self) {
                    // The texts are looked up again at the click: the outer object is local to
                    // infoSection() and no longer exists by then.
                    const ScreenTexts texts(self);
                    self->copyToClipboard(phone, texts::copied(*texts), phone);
                }
            });
    });
    MerovinSection* shown = section(QStringLiteral("info"), texts::memberInformation(*texts), {content});
    shown->setObjectName(QStringLiteral("member-info-section"));
    return shown;
}

// Works out the table entries on each refresh, even if the content turns out unchanged, because
// the names and loyalty flags in the view come from them. The content is then a loader, an empty
// state or the table, in that order of precedence.
QWidget* MemberDetailsScreen::passesSection()
{
    const ScreenTexts texts(this);
    const LocalZone& zone = LocalZone::current();
    // A clock given with the services wins over the global one, which lets the current day be
    // controlled from outside.
    Clock& clock = services_.members.clock ? *services_.members.clock : Clock::instance();
    PassesView view;
    view.loading = holder_->passesLoading();
    view.shown = holder_->passesShown();
    // Only the calendar day in the local zone is kept, not the time, so the view stays equal
    // through the day and differs at the first refresh after midnight.
    view.today = zone.calendarDay(clock.nowMs());
    view.canEmulate = readerCanEmulate(services_.members);
    // True when a loyalty dialog was supplied; an empty function turns the loyalty items off
    // through loyaltyEnabled.
    view.loyalty = static_cast<bool>(services_.loyaltyDialog);
    const MemberRights rights = MemberRights::of(services_.members.user.data());
    view.mayCreate = rights.createPass;
    view.mayEdit = rights.editPass;
    view.mayChangeLoyalty = rights.changeLoyalty;
    std::vector<PassTableEntry> entries;
    for (const firestore::Map& pass : holder_->passes()) {
        const TemplateRecord* record = passTemplate(pass);
        // The loyalty part starts with its defaults and is filled in only when the pass's template
        // is found.
        PassRowContext context{view.today, &zone, view.canEmulate, {}};
        if (record != nullptr) {
            const firestore::Map design = templatePassDesign(*record);
            context.loyalty = loyalty_figures::memberPassLoyaltyActions(&pass, &design, record);
        }
        PassTableEntry entry{memberPassRowOf(pass, context), QString()};
        // Narrows the menu to what the user's rights allow before the entry reaches the table.
        entry.row.menu = rights.allowedOf(entry.row.menu);
        // A pass that stores the template name "Gold" still shows "Gold" when its template cannot
        // be found; without a stored name it shows the unknown text. With a template, the same
        // text serves as the fallback for the display name.
        const QString fallback = recordString(pass, "templateName").value_or(texts::unknown(*texts));
        entry.templateName = record ? templateDisplayName(*record, fallback) : fallback;
        view.names << entry.templateName;
        view.loyaltyRows << context.loyalty.stamps << context.loyalty.points;
        entries.push_back(std::move(entry));
    }
    QPointer<MemberDetailsScreen> self(this);
    QWidget* content = row(QStringLiteral("passes-content"), view, [&]() -> QWidget* {
        if (view.loading) {
            return centredInHolder(new MerovinLoader(kMemberDetailsMetrics.sectionLoader),
                                   QStringLiteral("member-passes-loading"));
        }
        if (entries.empty()) {
            QWidget* add = nullptr;
            // Without the right to create passes, the empty state appears with no button.
            if (view.mayCreate) {
                add = new MerovinButton(
                    texts::addPass(*texts),
                    [self] {
                        if (self) {
                            self->createPass();
                        }
                    },
                    MerovinButton::Variant::primary, MerovinButtonSize::regular,
                    MerovinIcon::filled(QStringLiteral("add")));
                add->setObjectName(QStringLiteral("member-passes-empty-add"));
            }
            auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("confirmation_number")),
                                                texts::noPasses(*texts), {}, add);
            empty->setObjectName(QStringLiteral("member-passes-empty"));
            return empty;
        }
        // The callbacks work on a copy taken together with the table. Row numbers thus keep
        // pointing at the passes the user sees, even if the holder's list changes before the
        // click.
        const std::vector<firestore::Map> shownPasses = holder_->passes();
        // Answers none when the screen is gone or the index is out of range: with three passes, 0
        // to 2 are valid, while -1 and 3 give none. A result therefore also proves that the screen
        // exists, which is why the actions below use self without checking it again.
        const auto passAt = [self, shownPasses](int index) -> std::optional<firestore::Map> {
            if (!self || index < 0 || index >= int(shownPasses.size())) {
                return std::nullopt;
            }
            return shownPasses[size_t(index)];
        };
        PassTableActions actions;
        actions.loyaltyEnabled = view.loyalty;
        actions.renewShown = view.mayEdit;
        actions.showDocument = [self, passAt](int index) {
            if (const std::optional<firestore::Map> pass = passAt(index)) {
                // A pass without a document link passes an empty string on.
                self->showVerificationDocument(recordText(*pass, "verificationDocumentUrl").value_or(QString()));
            }
        };
        actions.renew = [self, passAt](int index) {
            if (const std::optional<firestore::Map> pass = passAt(index)) {
                self->renewPass(*pass);
            }
        };
        actions.menu = [self, passAt](int index, PassMenuItem item) {
            const std::optional<firestore::Map> pass = passAt(index);
            if (!pass) {
                return;
            }
            // Each item is handed the pass as it was when the table was built, not a newly loaded
            // one.
            switch (item) {
            case PassMenuItem::updateStamps:
                self->changeLoyalty(*pass, LoyaltyCounter::stamps);
                break;
            case PassMenuItem::updatePoints:
                self->changeLoyalty(*pass, LoyaltyCounter::points);
                break;
            case PassMenuItem::unfreeze:
                self->unfreezePass(*pass);
                break;
            case PassMenuItem::freeze:
                self->freezePass(*pass);
                break;
            case PassMenuItem::resend:
                self->resendPass(*pass);
                break;
            case PassMenuItem::emulate:
                self->sharePassViaNfc(*pass);
                break;
            case PassMenuItem::copyPassId:
                self->copyPassId(recordText(*pass, "id").value_or(QString()));
                break;
            // Both items lead to the same toggle, which receives the pass and not the wanted
            // state.
            case PassMenuItem::invalidate:
            case PassMenuItem::validate:
                self->toggleValidity(*pass);
                break;
            }
        };
        return buildMemberPassesTable(entries, *texts.operator->(), actions);
    });
    MerovinSection* shown = section(QStringLiteral("passes"), texts::passes(*texts), {content}, std::nullopt, [&] {
        auto* add = MerovinButton::secondary(
            texts::addPass(*texts),
            [self] {
                if (self) {
                    self->createPass();
                }
            },
            MerovinButtonSize::small, MerovinIcon::filled(QStringLiteral("add")));
        add->setObjectName(QStringLiteral("member-passes-add"));
        return add;
    });
    shown->setObjectName(QStringLiteral("member-passes-section"));
    if (auto* add = shown->findChild<QWidget*>(QStringLiteral("member-passes-add"))) {
        // Hidden once loading has ended with no passes, since the empty state then offers its own
        // add button. During loading it stays visible to users who may create passes. It is set
        // here on each refresh because rights and passes are not known to the function that builds
        // the button.
        add->setVisible(rights.createPass && (holder_->passesLoading() || !holder_->passes().empty()));
    }
    return shown;
}

// The toggles and the events are separate rows of one section. The toggles remain when a filter
// matches nothing, so the user can still choose another.
QWidget* MemberDetailsScreen::activitySection()
{
    const ScreenTexts texts(this);
    QPointer<MemberDetailsScreen> self(this);
    const PillsView pills{activityChoices(), activityFilter()};
    QWidget* filters = row(QStringLiteral("activity-pills"), pills, [&]() -> QWidget* {
        auto* toggles =
            new ActivityFilterToggles(pills.choices, pills.selected, [self](std::optional<ActivityAction> action) {
                if (self) {
                    self->setActivityAction(action);
                }
            });
        toggles->setObjectName(QStringLiteral("member-activity-filters"));
        toggles->setContentsMargins(kMemberDetailsMetrics.activityFiltersPadding);
        return toggles;
    });
    const std::optional<TemplateRecord>& passTemplate = holder_->passTemplate();
    // While no template is known this is false, and the table is built without its loyalty
    // variant.
    const bool loyalty = passTemplate && templateTypeOf(*passTemplate) == QStringLiteral("loyalty");
    const ActivityView view{activityLoading(), holder_->activity()->shown(), hasMoreActivity(), loadingMoreActivity(),
                            loyalty};
    QWidget* content = row(QStringLiteral("activity-content"), view, [&]() -> QWidget* {
        if (view.loading) {
            return centredInHolder(new MerovinLoader(kMemberDetailsMetrics.sectionLoader),
                                   QStringLiteral("member-activity-loading"));
        }
        // Tested after loading, so a list that is empty only because it is still being fetched
        // shows the loader and not the empty state.
        if (activity().empty()) {
            auto* empty =
                new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("history")), texts::noRecentActivity(*texts));
            empty->setObjectName(QStringLiteral("member-activity-empty"));
            return empty;
        }
        // Stays null when there are no further events, and the table is then given no load-more
        // control.
        MerovinLoadMore* more = nullptr;
        if (view.hasMore) {
            more = new MerovinLoadMore(
                [self] {
                    if (self) {
                        self->loadMoreActivity();
                    }
                },
                view.loadingMore, texts::loadMore(*texts));
            more->setObjectName(QStringLiteral("member-activity-load-more"));
        }
        return buildMemberActivityTable(activity(), view.loyalty, *texts.operator->(), more);
    });
    MerovinSection* shown = section(QStringLiteral("activity"), texts::activity(*texts), {filters, content});
    shown->setObjectName(QStringLiteral("member-activity-section"));
    return shown;
}

} // namespace merovin
