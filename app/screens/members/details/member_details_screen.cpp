/*
 * Shows one member by turning the phase of its MemberPageHolder into one of four pages: loading,
 * shown, not found or failed. Getters and reload commands pass straight to the holder, which keeps
 * the data; the screen itself stores none of it. When the holder, the templates or the user's data
 * change, refresh() works out the wanted page, applies the user's rights and hands fresh sections
 * to a shown page. buildPage() makes the frame and its buttons, while the sections come from
 * sections().
 */
#include "app/screens/members/details/member_details_screen.h"
#include "app/screens/members/member_rights.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/models/loyalty_figures.h"
#include "app/models/member_pass_row.h"
#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_page_holder.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/details/member_activity_table.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_resources.h"
#include "app/screens/members/details/member_info_grid.h"
#include "app/screens/members/details/member_passes_table.h"
#include "app/screens/members/dialogs/pass_options.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/activity/activity_filter_toggles.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"

#include <QDesktopServices>
#include <QVBoxLayout>

namespace merovin {

namespace {

enum PageKind { kLoadingPage, kShownPage, kNotFoundPage, kFailedPage };

// What the page frame depends on. The user's rights are not part of it, so refresh() has to apply
// them to the buttons separately.
struct PageView {
    int kind = kLoadingPage;
    QString title;
    bool operator==(const PageView&) const = default;
};

} // namespace

// The name goes on the holder, not on the child, so a lookup by name finds the whole centred area.
// The layout makes the holder the child's parent; the holder itself has no parent until the caller
// places it.
QWidget* centredInHolder(QWidget* child, const QString& name)
{
    auto* holder = new QWidget();
    holder->setObjectName(name);
    auto* column = new QVBoxLayout(holder);
    column->addWidget(child, 0, Qt::AlignCenter);
    return holder;
}

// Takes over the holder by becoming its parent. The signals are connected before load(), so a
// change or failure reported during that call is not missed, and refreshNow() then draws the state
// that load() left.
MemberDetailsScreen::MemberDetailsScreen(MemberPageHolder* holder, MemberDetailsServices services, QWidget* parent)
    : ScreenBase(parent), holder_(holder), services_(std::move(services))
{
    setObjectName(QStringLiteral("member-details-screen"));
    ensureMemberDetailsResources();
    holder_->setParent(this);
    subscribe(holder_, &MemberPageHolder::changed);
    subscribe(services_.members.templates.data(), &TemplatesProvider::changed);
    subscribe(services_.members.user.data(), &UserDataProvider::changed);
    // Failures of single steps appear as toasts over whatever page the phase gives. The passes
    // toast includes the reason; the member toast leaves it out.
    connect(holder_, &MemberPageHolder::stepFailed, this, [this](MemberPageHolder::Step step, const QString& reason) {
        const ScreenTexts texts(this);
        switch (step) {
        case MemberPageHolder::Step::member:
            toast(texts::errorLoadingItemData(*texts, QStringLiteral("member")), int(MerovinToastTone::error));
            break;
        case MemberPageHolder::Step::passes:
            toast(texts::errorLoadingPasses(*texts, reason), int(MerovinToastTone::error));
            break;
        case MemberPageHolder::Step::passTemplate:
            break; // the member's information shows without the form's fields
        }
    });
    holder_->load();
    refreshNow();
}

MemberDetailsScreen::~MemberDetailsScreen() = default;

const std::optional<Member>& MemberDetailsScreen::member() const
{
    return holder_->member();
}

bool MemberDetailsScreen::loading() const
{
    return holder_->phase() == MemberPageHolder::Phase::loading;
}

// False after a failed load too: in that phase loading() and notFound() both answer false, so
// neither tells a failure from a shown member.
bool MemberDetailsScreen::notFound() const
{
    return holder_->phase() == MemberPageHolder::Phase::notFound;
}

bool MemberDetailsScreen::passesLoading() const
{
    return holder_->passesLoading();
}

const std::vector<firestore::Map>& MemberDetailsScreen::passes() const
{
    return holder_->passes();
}

bool MemberDetailsScreen::activityLoading() const
{
    return holder_->activityLoading();
}

// Reads through the holder's activity object without a null check, as do hasMoreActivity() and
// loadingMoreActivity(), so that object must exist whenever these are called.
const std::vector<ScanEvent>& MemberDetailsScreen::activity() const
{
    return holder_->activity()->events();
}

bool MemberDetailsScreen::hasMoreActivity() const
{
    return holder_->activity()->hasMore();
}

bool MemberDetailsScreen::loadingMoreActivity() const
{
    return holder_->activity()->loadingMore();
}

QList<ActivityAction> MemberDetailsScreen::activityChoices() const
{
    return holder_->activityChoices();
}

std::optional<ActivityAction> MemberDetailsScreen::activityFilter() const
{
    return holder_->activityFilter();
}

// The tone must be the integer value of a MerovinToastTone, since it is cast back without a range
// check.
void MemberDetailsScreen::toast(const QString& message, int tone, std::optional<QString> title)
{
    MerovinToastOptions options;
    options.tone = static_cast<MerovinToastTone>(tone);
    options.title = std::move(title);
    showMerovinToast(this, message, options);
}

// Finds the template by the pass's templateId. Answers null when there is no templates provider,
// so callers have to check the result, as passesSection() does.
const TemplateRecord* MemberDetailsScreen::passTemplate(const firestore::Map& pass) const
{
    if (!services_.members.templates) {
        return nullptr;
    }
    return templateWithId(services_.members.templates->templates(), recordText(pass, "templateId"));
}

void MemberDetailsScreen::reload(bool silent)
{
    holder_->reload(silent);
}

void MemberDetailsScreen::loadMoreActivity()
{
    holder_->loadMoreActivity();
}

void MemberDetailsScreen::setActivityAction(std::optional<ActivityAction> action)
{
    holder_->setActivityFilter(action);
}

// Runs in four steps: phase to page kind, kind to title, build or update the frame, then rights
// and sections. The last step comes after row() because it needs the finished page to find its
// buttons.
void MemberDetailsScreen::refresh()
{
    const ScreenTexts texts(this);
    PageView view;
    switch (holder_->phase()) {
    case MemberPageHolder::Phase::loading:
        view.kind = kLoadingPage;
        break;
    case MemberPageHolder::Phase::ready:
        view.kind = kShownPage;
        break;
    case MemberPageHolder::Phase::notFound:
        view.kind = kNotFoundPage;
        break;
    case MemberPageHolder::Phase::failed:
        view.kind = kFailedPage;
        break;
    }
    switch (view.kind) {
    case kShownPage:
        // The member is read without a check, so the ready phase must come with a member. One
        // without a name gets the unknown-name text as title.
        view.title = holder_->member()->name.value_or(texts::memberDetailsNameUnknown(*texts));
        break;
    case kLoadingPage:
        view.title = texts::loadingMemberDetails(*texts);
        break;
    case kNotFoundPage:
        view.title = texts::memberNotFound(*texts);
        break;
    default:
        view.title = texts::error(*texts);
        break;
    }
    QWidget* page = row(
        QStringLiteral("page"), view, [&] { return buildPage(view.kind, view.title); },
        [&view](QWidget* kept, const PageView& before) {
            // A page of another kind has different contents and cannot be reused. With the same
            // kind only the title is replaced: renaming a member from "Ann" to "Anna" keeps the
            // page and its buttons.
            if (before.kind != view.kind) {
                return false;
            }
            static_cast<MerovinPage*>(kept)->appBar()->setTitle(view.title);
            return true;
        });
    // Set on each refresh, because the user's rights may change while the same page stays up. Only
    // the shown page has these buttons and takes sections; the other kinds have a body instead.
    if (view.kind == kShownPage) {
        const MemberRights rights = MemberRights::of(services_.members.user.data());
        if (auto* edit = page->findChild<QWidget*>(QStringLiteral("member-details-edit"))) {
            edit->setVisible(rights.edit);
        }
        if (auto* remove = page->findChild<QWidget*>(QStringLiteral("member-details-delete"))) {
            remove->setVisible(rights.remove);
        }
        static_cast<MerovinPage*>(page)->setSections(sections());
    }
    showBody(page);
}

// Builds the frame for one kind. The button callbacks hold the screen through a QPointer, so a
// call after the screen is gone does nothing.
QWidget* MemberDetailsScreen::buildPage(int kind, const QString& title)
{
    const ScreenTexts texts(this);
    const MemberDetailsMetrics& m = kMemberDetailsMetrics;
    MerovinPageData data;
    data.title = title;
    QPointer<MemberDetailsScreen> self(this);
    // Retrying is not silent, as these pages have no sections worth keeping; the refresh button of
    // the shown page passes true instead.
    const auto retry = [self] {
        if (self) {
            self->reload(false);
        }
    };
    switch (kind) {
    case kShownPage: {
        auto* refreshButton =
            new MerovinIconButton(MerovinIcon::filled(QStringLiteral("refresh")), texts::refresh(*texts), [self] {
                if (self) {
                    self->reload(true);
                }
            });
        refreshButton->setObjectName(QStringLiteral("member-details-refresh"));
        auto* edit = MerovinButton::secondary(
            texts::edit(*texts),
            [self] {
                if (self) {
                    self->editMember();
                }
            },
            MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("edit")));
        edit->setObjectName(QStringLiteral("member-details-edit"));
        auto* remove = new MerovinIconButton(
            MerovinIcon::filled(QStringLiteral("delete")), texts::delete_(*texts),
            [self] {
                if (self) {
                    self->deleteMember();
                }
            },
            true);
        remove->setObjectName(QStringLiteral("member-details-delete"));
        data.actions = {refreshButton, edit, remove};
        // Starts without sections; refresh() fills them in through setSections() as soon as the
        // page is returned.
        data.sections = QList<QWidget*>();
        break;
    }
    case kLoadingPage:
        data.body = centredInHolder(new MerovinLoader(m.pageLoader), QStringLiteral("member-details-loading"));
        break;
    case kNotFoundPage: {
        auto* again = MerovinButton::secondary(texts::retry(*texts), retry);
        again->setObjectName(QStringLiteral("member-details-retry"));
        auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("person_off")),
                                            texts::memberNotFound(*texts), {}, again);
        empty->setObjectName(QStringLiteral("member-details-not-found"));
        data.body = empty;
        break;
    }
    // Takes kFailedPage. Its retry button has the same object name as the one on the not-found
    // page.
    default: {
        auto* failed =
            new MerovinErrorState(texts::somethingWentWrong(*texts), retry, {}, QStringLiteral("member-details-retry"));
        failed->setObjectName(QStringLiteral("member-details-failed"));
        data.body = failed;
        break;
    }
    }
    auto* page = new MerovinPage(data);
    page->setObjectName(QStringLiteral("member-details-page"));
    return page;
}

} // namespace merovin
