/*
 * Draws one member's page from a MemberPageHolder and turns taps on it into reloads, opened links
 * and the deletion of the member. A change in the holder leads to refresh(), which compares plain
 * view values with those already shown and rebuilds what differs: first the page frame for the
 * current phase, then, when ready, the sections inside it. The builders read the holder again and
 * hand out callbacks that reach the screen through a QPointer. The holder is the shared state; the
 * screen stores no copy of the member, passes or activity. Deletion runs as a coroutine that ends
 * in close(true).
 */
#include "app/screens/members/compact/mobile_member_details_screen.h"
#include "app/screens/members/member_rights.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/activity_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_data.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/members/compact/compact_member_info_card.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/screens/members/compact/compact_member_resources.h"
#include "app/screens/members/compact/compact_pass_cards.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/activity/activity_event_tile.h"
#include "app/widgets/activity/activity_filter_chips.h"

#include <QDesktopServices>
#include <QScrollArea>
#include <QVBoxLayout>
#include <stdexcept>

namespace merovin {

namespace {

// The compared value of the page frame. A new title alone is written into the kept page, while a
// new phase calls for another page, since each phase has its own body.
struct PageView {
    int phase = 0;
    QString title;
    bool operator==(const PageView&) const = default;
};

// Declared ahead because withBand() calls it above its definition.
QWidget* band();

// The card with a band under it, spaced as the page's sections; hidden (taking no place) without a card.
QWidget* withBand(QWidget* card)
{
    auto* holder = new QWidget();
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kCompactMemberMetrics.gap);
    // A null card still yields a holder, so the caller has a widget to keep under its row key.
    // Hidden, it adds neither a gap nor a stray band to the layout around it.
    if (card == nullptr) {
        holder->hide();
        return holder;
    }
    layout->addWidget(card);
    layout->addWidget(band());
    return holder;
}

QWidget* band()
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* holder = new QWidget();
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(QMargins(0, m.bandGap, 0, m.bandGap));
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("section-band"));
    line->setFixedHeight(m.bandHeight);
    // A plain child QWidget does not fill its background by default; the fill takes the Window
    // colour set in the palette below.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, palette::color(palette::kLine));
    line->setPalette(colours);
    layout->addWidget(line);
    return holder;
}

} // namespace

// The holder must not be null: it is used at once and becomes a child of the screen, so it is
// deleted with it.
MobileMemberDetailsScreen::MobileMemberDetailsScreen(MemberPageHolder* holder, MemberDetailsServices services,
                                                     QWidget* parent)
    : ScreenBase(parent), holder_(holder), services_(std::move(services))
{
    setObjectName(QStringLiteral("mobile-member-details-screen"));
    ensureCompactMemberResources();
    holder_->setParent(this);
    // Subscribed before load(), so a change announced while load() is still running is not missed.
    // refreshNow() then draws the phase the holder is in by that time.
    subscribe(holder_, &MemberPageHolder::changed);
    holder_->load();
    refreshNow();
}

MobileMemberDetailsScreen::~MobileMemberDetailsScreen() = default;

const std::vector<ScanEvent>& MobileMemberDetailsScreen::activity() const
{
    return holder_->activity()->events();
}

// True for the first page of events and for a further one; activitySection() picks the loader size
// by whether events are already there.
bool MobileMemberDetailsScreen::activityLoading() const
{
    return holder_->activityLoading() || holder_->activity()->loadingMore();
}

// Covers a failed first load and a failed further page. In the second case the events already
// loaded stay listed above the retry.
bool MobileMemberDetailsScreen::activityFailed() const
{
    const MemberActivityHolder* activity = holder_->activity();
    return activity->state() == OneShotHolder::State::failed || activity->moreFailed();
}

// False while no template is loaded, so the activity tiles and the passes start out in their plain
// form and are rebuilt once a loyalty template lands.
bool MobileMemberDetailsScreen::loyaltyTemplate() const
{
    const std::optional<TemplateRecord>& passTemplate = holder_->passTemplate();
    return passTemplate && recordText(*passTemplate, "type") == QStringLiteral("loyalty");
}

// A missing design, a missing flag and a flag that is not a boolean all count as false.
bool MobileMemberDetailsScreen::designCountsStamps() const
{
    const std::optional<firestore::Map>& design = holder_->passDesign();
    const firestore::Value* flag = design ? design->find("useStampCollection") : nullptr;
    return flag && flag->isBoolean() && flag->asBool();
}

// Accepts both number kinds a Firestore map can hold: an integer 10 and a double 10.0 both give
// 10, and 7.9 is cut to 7. A missing design, a missing field or another type gives 0.
qint64 MobileMemberDetailsScreen::designStampCount() const
{
    const std::optional<firestore::Map>& design = holder_->passDesign();
    const firestore::Value* count = design ? design->find("stampCount") : nullptr;
    if (count && count->isInteger()) {
        return count->asInteger();
    }
    return count && count->isDouble() ? qint64(count->asDouble()) : 0;
}

// The tone travels as an int and is cast back unchecked, so callers must pass a MerovinToastTone
// value.
void MobileMemberDetailsScreen::snack(const QString& message, int tone)
{
    MerovinToastOptions options;
    options.tone = static_cast<MerovinToastTone>(tone);
    showMerovinToast(this, message, options);
}

// Prefers the injected opener and falls back to the desktop's own handler when none is set. A
// false result from either one shows an error toast with the address.
void MobileMemberDetailsScreen::launch(const QUrl& url)
{
    const bool opened = services_.openExternally ? services_.openExternally(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        const ScreenTexts texts(this);
        snack(texts::couldNotOpenUrl(*texts, url.toString()), int(MerovinToastTone::error));
    }
}

// The result goes out only with the signal. After that the nearest DesktopInnerNavigator among the
// ancestors, if there is one, is told to go back; without one, closing is left to whoever listens
// to the signal.
void MobileMemberDetailsScreen::close(bool result)
{
    emit closeRequested(result);
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<DesktopInnerNavigator*>(w)) {
            navigator->handleBack();
            return;
        }
    }
}

void MobileMemberDetailsScreen::reload()
{
    holder_->reload(true);
}

void MobileMemberDetailsScreen::loadMoreActivity()
{
    holder_->loadMoreActivity();
}

void MobileMemberDetailsScreen::setActivityAction(std::optional<ActivityAction> action)
{
    holder_->setActivityFilter(action);
}

void MobileMemberDetailsScreen::reloadPasses()
{
    holder_->reloadPasses(true);
}

// Works in two steps: the frame is fetched or built first, because the sections need its content
// widget as their parent, and showBody() comes last with the finished page.
void MobileMemberDetailsScreen::refresh()
{
    const ScreenTexts texts(this);
    const Phase current = phase();
    PageView view;
    view.phase = int(current);
    switch (current) {
    case Phase::ready:
        // The ready phase implies a member, which is read here without a check; sections() relies
        // on the same rule.
        view.title = holder_->member()->nameOrFullName().value_or(texts::unknown(*texts));
        break;
    case Phase::loading:
        view.title = texts::loadingMemberDetails(*texts);
        break;
    default:
        view.title = texts::memberDetails(*texts);
        break;
    }
    QWidget* page = row(
        QStringLiteral("page"), view, [&] { return buildPage(current, view.title); },
        [&view](QWidget* kept, const PageView& before) {
            // Returning false refuses the kept page, so buildPage() supplies one for the new
            // phase. Within a phase only the title can differ, and it is set in place, which
            // spares the scroll position.
            if (before.phase != view.phase) {
                return false;
            }
            static_cast<MerovinPage*>(kept)->appBar()->setTitle(view.title);
            return true;
        });
    if (current == Phase::ready) {
        auto* content = page->findChild<QWidget*>(QStringLiteral("member-details-content"));
        QWidget* column = box(QStringLiteral("sections"), Qt::Vertical, sections(), {}, kCompactMemberMetrics.gap);
        // While the page is kept, the column already sits in its content and is left alone. Adding
        // it again on each refresh would also append another stretch every time.
        if (content != nullptr && column->parentWidget() != content) {
            // A new page (after another phase) takes the kept sections.
            auto* layout = static_cast<QVBoxLayout*>(content->layout());
            layout->addWidget(column);
            layout->addStretch(1);
        }
    }
    showBody(page);
}

// Builds the frame for one phase. In the ready phase the content stays empty here, and refresh()
// finds it by its object name to put the sections in, so the name must match there.
QWidget* MobileMemberDetailsScreen::buildPage(Phase phase, const QString& title)
{
    const ScreenTexts texts(this);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    MerovinPageData data;
    data.title = title;
    // The callbacks below live in other widgets and may run after the screen is gone; the pointer
    // is then null and they do nothing.
    QPointer<MobileMemberDetailsScreen> self(this);
    switch (phase) {
    case Phase::ready: {
        // Decides which title bar buttons exist: refresh is always offered, edit and delete only
        // with the matching right.
        const MemberRights rights = MemberRights::of(services_.members.user.data());
        // A title bar action that calls the page while it is there.
        const auto action = [&data, self](const char* icon, const QString& label, const char* name,
                                          void (MobileMemberDetailsScreen::*call)(), bool destructive = false) {
            auto* button = new MerovinIconButton(
                MerovinIcon::filled(QString::fromLatin1(icon)), label,
                [self, call] {
                    if (self) {
                        (self.data()->*call)();
                    }
                },
                destructive);
            button->setObjectName(QString::fromLatin1(name));
            data.actions.append(button);
        };
        // The page's pull to refresh: the member, its passes and template, then the activity.
        action("refresh", texts::refresh(*texts), "member-details-refresh", &MobileMemberDetailsScreen::reload);
        if (rights.edit) {
            action("edit", texts::editMember(*texts), "member-details-edit", &MobileMemberDetailsScreen::editMember);
        }
        if (rights.remove) {
            action("delete", texts::deleteMember(*texts), "member-details-delete",
                   &MobileMemberDetailsScreen::deleteMember, true);
        }
        auto* scroll = new QScrollArea();
        scroll->setObjectName(QStringLiteral("member-details-scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget();
        content->setObjectName(QStringLiteral("member-details-content"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(m.padding, m.padding, m.padding, m.padding);
        layout->setSpacing(m.gap);
        // The layout is installed on the content before this call, as QScrollArea expects; a
        // layout added afterwards would leave the content invisible.
        scroll->setWidget(content);
        // The page paints its own background under the list.
        scroll->viewport()->setAutoFillBackground(false);
        // Has to follow setWidget(), which switches this fill on for the widget it takes.
        content->setAutoFillBackground(false);
        data.body = scroll;
        break;
    }
    case Phase::loading: {
        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("member-details-loading"));
        auto* column = new QVBoxLayout(holder);
        column->addWidget(new MerovinLoader(m.pageLoader), 0, Qt::AlignCenter);
        data.body = holder;
        break;
    }
    case Phase::notFound: {
        auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("person_off")),
                                            texts::memberNotFound(*texts), {}, nullptr);
        empty->setObjectName(QStringLiteral("member-details-not-found"));
        data.body = empty;
        break;
    }
    case Phase::failed: {
        auto* failed = new MerovinErrorState(
            texts::somethingWentWrong(*texts),
            [self] {
                if (self) {
                    // Passes false, unlike the title bar's refresh, which passes true: in this
                    // phase there is no member on show to keep.
                    self->holder_->reload(false);
                }
            },
            {}, QStringLiteral("member-details-retry"));
        failed->setObjectName(QStringLiteral("member-details-failed"));
        data.body = failed;
        break;
    }
    }
    auto* page = new MerovinPage(data);
    page->setObjectName(QStringLiteral("mobile-member-details-page"));
    return page;
}

// Called only in the ready phase. Each row pairs a key with a value to compare and a builder for
// when that value changes; the order of the list is the order on the page.
QList<QWidget*> MobileMemberDetailsScreen::sections()
{
    // Each section is kept while what it shows stays, so an update elsewhere keeps its focus and place.
    QList<QWidget*> list;
    if (holder_->templateLoading()) {
        // The value is a constant, so the loader is not rebuilt by refreshes that arrive while the
        // template is still loading.
        list << row(QStringLiteral("info-loading"), true,
                    [] { return withBand(new MerovinLoader(kCompactMemberMetrics.sectionLoader)); });
    } else {
        // Copies of the record and the fields, compared by value, so a reload that brings the same
        // data leaves the card alone.
        const std::pair<MemberRecord, FormFieldList> info{holder_->member()->record, holder_->enrolFields()};
        list << row(QStringLiteral("info"), info, [this] { return withBand(infoCard()); });
    }
    const CompactPassesView passes = passesView();
    // The builder holds a local by reference, so it may run only during this call and must not be
    // stored.
    list << row(QStringLiteral("passes"), passes, [this, &passes] { return passesSection(passes); });
    list << row(QStringLiteral("band-passes"), true, [] { return band(); });
    // Everything activitySection() reads from the holder has to appear in this value. Something
    // left out could change without the section being rebuilt.
    const ActivityView activity{holder_->activityChoices(),
                                holder_->chosenActivityFilter(),
                                loyaltyTemplate(),
                                holder_->activity()->events(),
                                activityLoading(),
                                activityFailed(),
                                holder_->activity()->hasMore()};
    list << row(QStringLiteral("activity"), activity, [this] { return activitySection(); });
    return list;
}

QWidget* MobileMemberDetailsScreen::infoCard()
{
    QPointer<MobileMemberDetailsScreen> self(this);
    return buildCompactMemberInfoCard(holder_->member()->record, holder_->enrolFields(), [self](const QUrl& url) {
        if (self) {
            self->launch(url);
        }
    });
}

// Gathers all that the passes section depends on. The rights are part of it, so a change in them
// rebuilds the cards with their actions.
CompactPassesView MobileMemberDetailsScreen::passesView() const
{
    CompactPassesView view;
    view.passes = holder_->passes();
    view.loading = holder_->passesLoading();
    view.templateLoaded = holder_->passTemplate().has_value();
    view.loyaltyTemplate = loyaltyTemplate();
    view.countsStamps = designCountsStamps();
    view.stampCount = designStampCount();
    // The loyalty sheets need both a loaded template and an injected dialog; with only one of them
    // they are not offered.
    view.loyaltySheets = holder_->passTemplate().has_value() && static_cast<bool>(services_.loyaltyDialog);
    view.rights = MemberRights::of(services_.members.user.data());
    return view;
}

QWidget* MobileMemberDetailsScreen::passesSection(const CompactPassesView& view)
{
    QPointer<MobileMemberDetailsScreen> self(this);
    CompactPassesActions actions;
    actions.add = [self] {
        if (self) {
            self->addPass();
        }
    };
    actions.qr = [self](const firestore::Map& pass) {
        if (self) {
            self->showPassQr(pass);
        }
    };
    actions.menu = [self](CompactPassAction action, const firestore::Map& pass) {
        if (self) {
            self->runPassAction(action, pass);
        }
    };
    return buildCompactPassesSection(view, actions);
}

// Lists the loaded events and ends with at most one footer, chosen in this order: loader, retry,
// empty text, load more button. With 20 events and a failed further page, the 20 tiles stay and
// the retry takes the place of the button.
QWidget* MobileMemberDetailsScreen::activitySection()
{
    const ScreenTexts texts(this);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* section = new QWidget();
    section->setObjectName(QStringLiteral("member-activity"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(m.gap);
    layout->addWidget(compactSectionHeader(MerovinIcon::filled(QStringLiteral("history")), texts::activity(*texts)));
    QPointer<MobileMemberDetailsScreen> self(this);
    auto* chips = new ActivityFilterChips(holder_->activityChoices(), holder_->chosenActivityFilter(),
                                          [self](std::optional<ActivityAction> action) {
                                              if (self) {
                                                  self->setActivityAction(action);
                                              }
                                          });
    // The chips scroll inside their own areas, whose viewport and strip would otherwise paint over
    // the page background.
    for (auto* scroller : chips->findChildren<QScrollArea*>()) {
        scroller->viewport()->setAutoFillBackground(false);
        if (QWidget* strip = scroller->widget()) {
            strip->setAutoFillBackground(false);
        }
    }
    layout->addWidget(chips);
    const bool isLoyalty = loyaltyTemplate();
    const MemberActivityHolder* activity = holder_->activity();
    for (const ScanEvent& event : activity->events()) {
        layout->addWidget(new ActivityEventTile(event, isLoyalty, ActivityRowStyle::memberDetails));
    }
    if (activityLoading()) {
        // The large loader stands for the whole list on a first load; the small one sits under
        // tiles already shown.
        layout->addWidget(new MerovinLoader(activity->events().empty() ? m.pageLoader : m.sectionLoader), 0,
                          Qt::AlignCenter);
    } else if (activityFailed()) {
        layout->addWidget(new MerovinErrorState(
            texts::somethingWentWrong(*texts),
            [self] {
                if (self) {
                    self->holder_->reloadActivity();
                }
            },
            {}, QStringLiteral("member-activity-retry")));
    } else if (activity->events().empty()) {
        auto* empty = new MerovinText(texts::noRecentActivity(*texts), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kSecondary));
        empty->setObjectName(QStringLiteral("member-activity-empty"));
        layout->addWidget(empty);
    } else if (activity->hasMore()) {
        auto* more = MerovinButton::text(texts::loadMore(*texts), [self] {
            if (self) {
                self->loadMoreActivity();
            }
        });
        more->setObjectName(QStringLiteral("member-activity-more"));
        layout->addWidget(more, 0, Qt::AlignCenter);
    }
    return section;
}

// Does nothing until a member is loaded. The flow gets its own copy, so a reload while the
// confirmation is open cannot change which member is deleted.
void MobileMemberDetailsScreen::deleteMember()
{
    if (!holder_->member()) {
        return;
    }
    scope_.start([this, member = *holder_->member()] { return deleteFlow(member); });
}

// Asks, deletes, then reports. The member comes by value because a coroutine keeps its parameters
// in its own frame, while a reference could dangle after the first suspension.
QCoro::Task<> MobileMemberDetailsScreen::deleteFlow(Member member)
{
    const ScreenTexts texts(this);
    const QString name = member.nameOrFullName().value_or(texts::thisMember(*texts));
    // Shared between this flow and the confirm action, which is moved away into the sheet; through
    // it the action hands back its error text.
    auto failure = std::make_shared<std::optional<QString>>();
    const std::shared_ptr<const MemberData> data = services_.members.data;
    const QString memberId = member.id;
    // Captures the data source and the id but not the screen, so the deletion itself does not
    // depend on the page still being there.
    MerovinConfirmAction action = [data, memberId, failure]() -> QCoro::Task<bool> {
        try {
            QCoro::Task<> deleting = MemberData::required(data).deleteMember(memberId);
            co_await std::move(deleting);
        } catch (const std::exception&) {
            *failure = friendlyErrorMessage(std::current_exception());
        }
        // Also returned after a failed deletion, so a true answer from the sheet does not prove
        // that the member is gone; the failure text decides that.
        co_return true;
    };
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("member-delete-confirm");
    QCoro::Task<bool> asking = showConfirmSheet(
        this, texts::delete_(*texts), MerovinIcon::filled(QStringLiteral("delete")),
        texts::deleteMemberConfirm(*texts, name), std::move(action), texts::deleteMember(*texts), options);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed) {
        co_return;
    }
    // Checked before closing: on an error the page stays open with a toast, and the user can try
    // again.
    if (*failure) {
        snack(texts::couldNotDeleteMember(*texts, **failure), int(MerovinToastTone::error));
        co_return;
    }
    close(true);
}

} // namespace merovin
