/*
 * Shows the members of the selected templates, either as pages from the pager or as hits of a text
 * search. Startup waits for the user data, then settles the default template, and then lets the
 * pager listen. Both sources write the same shown list and raise its generation, which tells the
 * refresh that the rows changed. The refresh keeps the page and the list as separate widgets, so
 * new rows leave the search field alone. The search text decides which source may fill the list.
 */
#include "app/screens/members/members_screen.h"
#include "app/design/widgets/merovin_table_list.h"
#include "app/screens/members/member_rights.h"
#include <QScrollBar>

#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/default_template_gate.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/members_pager.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/components/member_table.h"
#include "app/screens/members/dialogs/add_member_dialog.h"
#include "app/screens/members/member_searcher.h"
#include "app/screens/members/members_screen_metrics.h"
#include "app/screens/members/members_search.h"
#include "app/utils/exception_text.h"
#include "app/widgets/first_paint_mark.h"

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace merovin {

namespace {

// What the list area shows; equal views keep the widget.
struct ListView {
    std::optional<QString> error;
    bool table = false;
    // Stays 0 while no table is shown, so changed rows do not rebuild an error or a loader.
    int shownGeneration = 0;
    bool hasTemplate = false;
    bool footer = false;
    bool footerBusy = false;
    bool operator==(const ListView&) const = default;
};

MerovinToastOptions toastOf(MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    return options;
}

} // namespace

MembersScreen::MembersScreen(MembersScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services)),
      pager_(services_.data ? services_.data->membersPager(this) : new MembersPager(nullptr, this))
{
    setObjectName(QStringLiteral("members-screen"));
    connect(pager_, &MembersPager::changed, this, &MembersScreen::onPagerChanged);
    pager_->onFirstPage = [this] { applyFilters(); };
    pager_->onNextPageFailed = [this](const QString& error) {
        QPointer<MembersScreen> self(this);
        // The toast waits for the next turn of the event loop, so it is not built inside the
        // pager's callback. The screen may be gone by then, hence the guarded pointer.
        QTimer::singleShot(0, this, [self, error] {
            if (self) {
                const ScreenTexts texts(self);
                showMerovinToast(self, texts::failedToLoadMoreMembers(*texts, error), toastOf(MerovinToastTone::error));
            }
        });
    };
    if (services_.selection) {
        connect(services_.selection, &GlobalTemplateProvider::changed, this, &MembersScreen::onSelectionChanged);
    }
    subscribe(services_.selection.data(), &GlobalTemplateProvider::changed);
    subscribe(services_.user.data(), &UserDataProvider::changed);
    waitForUserDataAndInitialize();
    refreshNow();
}

MembersScreen::~MembersScreen()
{
    disconnect(userWait_);
    // The searcher's callback writes to members of this screen. Left to the QObject parent, it
    // would be destroyed after those members are gone.
    delete searcher_;
}

std::optional<QString> MembersScreen::accountId() const
{
    return services_.user ? services_.user->effectiveUserId() : std::nullopt;
}

QStringList MembersScreen::activeTemplateIds() const
{
    return services_.selection ? membersQueryTemplateIds(services_.selection->selectedTemplateIds()) : QStringList();
}

void MembersScreen::waitForUserDataAndInitialize()
{
    // Without a user holder there is no signal to wait for, so startup goes on at once and ends in
    // the missing-account message.
    if (!services_.user) {
        initializeAfterUserData();
        return;
    }
    userWait_ = connect(services_.user, &UserDataProvider::changed, this, &MembersScreen::onUserDataChanged);
    // The data may have settled before the connection was made, with no further signal to come, so
    // the present state is judged once by hand.
    onUserDataChanged();
}

void MembersScreen::onUserDataChanged()
{
    UserDataProvider* user = services_.user;
    if (user == nullptr) {
        return;
    }
    if (initialised_) {
        // The account arrived late (a reload ran meanwhile) or changed: listen to the one now worked on.
        const std::optional<QString> account = accountId();
        // Before listening begins, the template step will read the account itself, so nothing is
        // done here. Afterwards a move from "u1" to "u2" rebuilds the searcher, whose filter holds
        // the old account, and listens again. The same account listens again just when a listen
        // was put off.
        if (listening_ && account && (pendingListen_ || *account != pager_->accountId())) {
            if (*account != pager_->accountId()) {
                delete searcher_;
                initSearch();
            }
            setupMembersListener();
        }
        return;
    }
    // A load not started yet, or one the shell runs again, counts as loading; a settled holder without an
    // account is judged only once a load was seen to end.
    if (user->isLoading()) {
        sawLoad_ = true;
        return;
    }
    // An account or an error message is enough to go on once the holder is settled. With neither,
    // the wait lasts until a load has been seen, so a holder that has not begun its work is not
    // reported as missing an account.
    if (!user->isSettled() || (!user->effectiveUserId() && !user->errorMessage() && !sawLoad_)) {
        return;
    }
    initializeAfterUserData();
}

void MembersScreen::initializeAfterUserData()
{
    // Set before the work starts, so later user data signals take the branch for a running screen
    // and startup does not happen twice.
    initialised_ = true;
    if (accountId()) {
        initSearch();
        scope_.start([this] { return loadDefaultTemplate(); });
        return;
    }
    pager_->listen(QString(), {});
    const std::optional<QString> error = services_.user ? services_.user->errorMessage() : std::nullopt;
    QPointer<MembersScreen> self(this);
    QTimer::singleShot(0, this, [self, error] {
        if (self) {
            const ScreenTexts texts(self);
            showMerovinToast(
                self, error ? texts::errorLoadingUserData(*texts, *error) : texts::effectiveUserIdMissing(*texts),
                toastOf(MerovinToastTone::error));
        }
    });
}

QCoro::Task<> MembersScreen::loadDefaultTemplate()
{
    try {
        const TemplateExists inAccount =
            services_.data ? services_.data->templateInAccount(accountId()) : templateInAccount(nullptr, accountId());
        const DefaultTemplateOutcome outcome = co_await selectDefaultTemplate(services_.selection, inAccount, true);
        if (outcome == DefaultTemplateOutcome::noDefault || outcome == DefaultTemplateOutcome::vanished) {
            qCDebug(lcMembers).noquote() << "MembersScreen: no usable default template, redirecting to template picker";
            // A vanished template is still the stored selection, so it is cleared before the
            // picker opens; with no default there is nothing to clear.
            if (outcome == DefaultTemplateOutcome::vanished && services_.selection) {
                services_.selection->clearSelection();
            }
            if (services_.navigate) {
                services_.navigate(QStringLiteral("/template-picker"));
            }
            co_return;
        }
        // Recorded before listening starts, so a selection signal that brings the same ids is
        // recognised as no change. Signals during the wait above are ignored because listening is
        // still off.
        lastTemplateIds_ = activeTemplateIds();
        setupMembersListener();
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Error loading default template: " + exceptionText(std::current_exception());
        if (services_.navigate) {
            services_.navigate(QStringLiteral("/template-picker"));
        }
    }
}

void MembersScreen::setupMembersListener()
{
    const std::optional<QString> account = accountId();
    listening_ = true;
    // While the account is missing, a pager that already has one keeps its list. Listening with an
    // empty account here would replace the members on screen during a mere reload. A pager that
    // had no account goes on below with an empty string.
    if (!account && !pager_->accountId().isEmpty()) {
        // A reload of the user data is under way: the list listens again once the account is back.
        pendingListen_ = true;
        return;
    }
    pendingListen_ = false;
    pager_->listen(account.value_or(QString()), activeTemplateIds());
}

void MembersScreen::onSelectionChanged()
{
    if (!listening_) {
        return;
    }
    const QStringList ids = activeTemplateIds();
    // The holder's signal also comes for changes that leave the ids alone; a reset for those would
    // throw the loaded pages away.
    if (ids == lastTemplateIds_) {
        return;
    }
    qCDebug(lcMembers).noquote() << "MembersScreen: Templates changed from" << lastTemplateIds_ << "to" << ids;
    lastTemplateIds_ = ids;
    // The empty selection is remembered but the pager keeps its list. Going from {a} to none and
    // back to {a} therefore counts as a change and loads again.
    if (ids.isEmpty()) {
        return;
    }
    pager_->reset();
    // During a search the old hits stay visible until the new search answers; without one the rows
    // belong to the former templates and go at once.
    if (searchText_.isEmpty()) {
        shown_.clear();
        ++shownGeneration_;
    }
    setupMembersListener();
    if (!searchText_.isEmpty()) {
        performSearch(searchText_);
    }
}

void MembersScreen::onPagerChanged()
{
    // The signal also covers changes such as loading or an error, so the members are copied just
    // for a new generation. During a search the generation is still recorded, and ending the
    // search takes the pager's members directly.
    if (pager_->generation() != pagerGeneration_) {
        pagerGeneration_ = pager_->generation();
        if (searchText_.isEmpty()) {
            shown_ = pager_->members();
            ++shownGeneration_;
        }
    }
    requestRefresh();
}

void MembersScreen::applyFilters()
{
    if (!searchText_.isEmpty()) {
        // A fresh first page during a search asks the service again instead of showing the page,
        // so the hits follow the change and the pager's rows do not overwrite them.
        if (searcher_) {
            searcher_->ask(searchText_);
        }
        return;
    }
    shown_ = pager_->members();
    ++shownGeneration_;
    requestRefresh();
}

void MembersScreen::initSearch()
{
    const std::optional<QString> account = accountId();
    if (!account) {
        return;
    }
    search::SearchRequest state;
    state.indexName = "members";
    state.clickAnalytics = true;
    // For account "u1" the filter reads "userId:u1", which limits the hits to that account's
    // members.
    state.facetFilters = {"userId:" + account->toStdString()};
    Clock& clock = services_.clock != nullptr ? *services_.clock : Clock::instance();
    searcher_ = new MemberSearcher(
        services_.search, state, clock, [this](const search::SearchResponse& answer) { takeAnswer(answer, true); },
        this);
}

void MembersScreen::takeAnswer(const search::SearchResponse& answer, bool ignoreWhileEmpty)
{
    // With the flag set, an answer that comes in after the text was emptied is dropped, so it
    // cannot replace the pager's members.
    if (ignoreWhileEmpty && searchText_.isEmpty()) {
        return;
    }
    MemberList hits;
    // An answer without hits still goes on with an empty list, so the rows of the former search
    // disappear.
    if (answer.nbHits >= 1) {
        for (const Json& hit : answer.hits) {
            hits.push_back(memberOfHit(hit));
        }
    }
    shown_ = std::move(hits);
    ++shownGeneration_;
    requestRefresh();
}

void MembersScreen::performSearch(const QString& text)
{
    searchText_ = text;
    if (text.isEmpty()) {
        applyFilters();
        if (searcher_) {
            searcher_->ask(QString());
        }
        return;
    }
    const QStringList ids = activeTemplateIds();
    // With no template selected there is nothing to search in, so the list is emptied without
    // asking the service.
    if (ids.isEmpty()) {
        shown_.clear();
        ++shownGeneration_;
        requestRefresh();
        return;
    }
    // The old searcher goes first, with its pending answer.
    delete searcher_;
    Clock& clock = services_.clock != nullptr ? *services_.clock : Clock::instance();
    // Templates and account are part of the searcher's state, so a new text gets a new searcher
    // built from the present selection.
    searcher_ = new MemberSearcher(
        services_.search, membersSearchState(text, ids, accountId()), clock,
        [this](const search::SearchResponse& answer) { takeAnswer(answer, false); }, this);
    searcher_->ask(text);
}

void MembersScreen::clearSearch()
{
    searchText_.clear();
    applyFilters();
    if (searcher_) {
        searcher_->ask(QString());
    }
}

void MembersScreen::showAddMemberDialog()
{
    // The dialog's callback can run after the screen and its pager are gone, so it holds a guarded
    // pointer.
    QPointer<MembersPager> pager(pager_);
    openAddMemberDialog(this, services_, [pager] {
        if (pager) {
            pager->refresh();
        }
    });
}

QList<QWidget*> MembersScreen::headerActions(bool hasTemplate)
{
    if (!hasTemplate || !MemberRights::of(services_.user.data()).enroll) {
        return {};
    }
    const ScreenTexts texts(this);
    auto* add = new HeaderAddButton([this] { showAddMemberDialog(); }, texts::addMember(*texts));
    add->setObjectName(QStringLiteral("members-add"));
    return {add};
}

QWidget* MembersScreen::buildPage(bool hasTemplate)
{
    const ScreenTexts texts(this);
    MerovinPageData data;
    data.title = texts::members(*texts);
    data.actions = headerActions(hasTemplate);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kPageMetrics.bodyPadding);
    column->setSpacing(kPageMetrics.sectionGap);
    MerovinSearchFieldOptions options;
    options.hint = texts::searchMembers(*texts);
    options.width = kMembersScreenMetrics.searchWidth;
    options.onChanged = [this](const QString& text) { performSearch(text); };
    options.onSubmitted = [this](const QString& text) { performSearch(text); };
    options.onClear = [this] { clearSearch(); };
    auto* searchField = new MerovinSearchField(options);
    searchField->setObjectName(QStringLiteral("members-search"));
    // A rebuilt page gets a new field; putting the text back keeps it in step with the search that
    // is still in effect.
    searchField->controller()->setText(searchText_);
    column->addWidget(searchField, 0, Qt::AlignLeading);
    // An empty holder that the refresh fills with the list, so the list can be replaced while the
    // page and its search field stay.
    auto* slot = new QWidget();
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(QMargins());
    listSlot_ = slot;
    column->addWidget(slot, 1);
    data.body = body;
    auto* page = new MerovinPage(data);
    page->setObjectName(QStringLiteral("members-page"));
    return page;
}

QWidget* MembersScreen::listArea()
{
    const ScreenTexts texts(this);
    ListView view;
    view.error = pager_->error();
    view.hasTemplate = services_.selection && services_.selection->selectedTemplateId().has_value();
    // Loading with no members shows the loader; loading a further page behind 50 members keeps the
    // table and marks its footer busy. An error wins over both.
    view.table = !view.error && (!pager_->loading() || !pager_->members().empty());
    view.shownGeneration = view.table ? shownGeneration_ : 0;
    // Loading more extends the pager's pages, not the hits, so the footer is left out during a
    // search.
    view.footer = view.table && pager_->hasMore() && searchText_.isEmpty() && view.hasTemplate;
    view.footerBusy = view.footer && pager_->loading();
    const int scrolled = shownList_ ? shownList_->verticalScrollBar()->value() : 0;
    // A table rebuilt a moment ago may still stand at 0 because its rows have no height yet. The
    // offset it was waiting for is then carried over to the next table.
    const int offset = scrolled > 0 ? scrolled : pendingOffset_;
    // Growing from 50 to 100 rows keeps the position; shrinking from 50 to 3 does not, and the new
    // table starts at the top.
    const bool kept = shownList_ && shown_.size() >= shownRows_; // the same rows, or more behind them
    QWidget* list = row(
        QStringLiteral("list"), view,
        [&]() -> QWidget* {
            if (view.error) {
                QPointer<MembersPager> pager(pager_);
                auto* error = new MerovinErrorState(
                    texts::failedToLoadMembers(*texts, *view.error),
                    [pager] {
                        if (pager) {
                            pager->refresh();
                        }
                    },
                    {}, QStringLiteral("members-retry"));
                error->setObjectName(QStringLiteral("members-error"));
                return error;
            }
            if (view.table) {
                MerovinLoadMore* footer = nullptr;
                if (view.footer) {
                    footer = new MerovinLoadMore([this] { pager_->loadNextPage(); }, view.footerBusy, {},
                                                 texts::loadingMoreMembers(*texts));
                    footer->setObjectName(QStringLiteral("members-load-more"));
                }
                QPointer<MembersScreen> self(this);
                auto* table = new MemberTable(shown_, view.hasTemplate, footer, [self](const MemberRecord& member) {
                    if (!self) {
                        return;
                    }
                    const std::optional<QString> id = recordText(member, "id");
                    if (!id) {
                        qCDebug(lcMembers).noquote() << "Error: Member ID is null, cannot navigate to details.";
                        const ScreenTexts texts(self);
                        showMerovinToast(self, texts::memberIdMissing(*texts), toastOf(MerovinToastTone::error));
                        return;
                    }
                    if (self->services_.navigate) {
                        self->services_.navigate(QStringLiteral("/members/") + *id);
                    }
                });
                markFirstPaint(table, QStringLiteral("members list"));
                return table;
            }
            auto* holder = new QWidget();
            holder->setObjectName(QStringLiteral("members-loading"));
            auto* column = new QVBoxLayout(holder);
            column->addWidget(new MerovinLoader(kMembersScreenMetrics.pageLoader), 0, Qt::AlignCenter);
            return holder;
        },
        [&](QWidget* shown, const ListView& before) {
            // As many members or more in the same table (a live change of a shown row): its rows are rebound in
            // place, so no column is laid out again and the scroll position stays.
            ListView same = view;
            // Levelling the generation makes the comparison cover the other fields. If just the
            // generation went from 4 to 5, the rows are rebound; if the footer turned busy as
            // well, the views differ and the table is rebuilt.
            same.shownGeneration = before.shownGeneration;
            auto* table = qobject_cast<MemberTable*>(shown);
            return kept && view.table && same == before && table != nullptr && table->setMembers(shown_);
        });
    // A rebuilt table (a further page, the footer's busy state) opens where the one before was scrolled to.
    QPointer<MerovinTableList> now = list->findChild<MerovinTableList*>();
    pendingOffset_ = kept ? pendingOffset_ : 0;
    if (now && now != shownList_ && kept && offset > 0) {
        pendingOffset_ = offset;
        // The rows' height arrives with the first layouts: the offset is applied once the range holds it.
        QScrollBar* bar = now->verticalScrollBar();
        // The handler has to disconnect itself, but its connection exists only once connect has
        // returned. The shared holder is captured first and filled afterwards.
        auto applied = std::make_shared<QMetaObject::Connection>();
        const auto apply = [this, bar, offset, applied](int, int maximum) {
            // For an offset of 800 and maxima of 0, 500 and 1200 the bar goes to 0, 500 and 800.
            // The last one reaches the offset and ends the handler, so later range changes leave
            // the user's scrolling alone.
            bar->setValue(std::min(offset, maximum));
            if (maximum >= offset) {
                pendingOffset_ = 0;
                QObject::disconnect(*applied);
            }
        };
        *applied = connect(bar, &QScrollBar::rangeChanged, now, apply);
        // The range may already be large enough, in which case no signal would follow.
        apply(bar->minimum(), bar->maximum());
    }
    // Remembered last, because the comparisons above need the table and row count of the previous
    // pass.
    shownList_ = now;
    shownRows_ = shown_.size();
    return list;
}

void MembersScreen::refresh()
{
    const bool hasTemplate = services_.selection && services_.selection->selectedTemplateId().has_value();
    const bool mayEnroll = MemberRights::of(services_.user.data()).enroll;
    QWidget* page = row(
        QStringLiteral("page"), std::pair(hasTemplate, mayEnroll), [&] { return buildPage(hasTemplate); },
        [&](QWidget* shown, const std::pair<bool, bool>&) {
            // Only the header's add button differs: it comes or goes in the page that is there.
            auto* kept = qobject_cast<MerovinPage*>(shown);
            if (kept == nullptr) {
                // Anything other than a page cannot take new actions, so the update is refused and
                // the page is built anew.
                return false;
            }
            kept->appBar()->setActions(headerActions(hasTemplate));
            return true;
        });
    QWidget* list = listArea();
    // A kept list already sits in the slot; a new one, or one facing a rebuilt page with a new
    // slot, is added here.
    if (listSlot_ && list->parentWidget() != listSlot_) {
        listSlot_->layout()->addWidget(list);
    }
    showBody(page);
}

} // namespace merovin
