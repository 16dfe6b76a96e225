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
#include "app/log/log_categories.h"
#include "app/models/loyalty_figures.h"
#include "app/models/member_form_fields.h"
#include "app/models/member_pass_row.h"
#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_data.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/details/member_activity_table.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_resources.h"
#include "app/screens/members/details/member_info_grid.h"
#include "app/screens/members/details/member_passes_table.h"
#include "app/screens/members/dialogs/pass_options.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/activity/activity_filter_toggles.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QDesktopServices>
#include <QVBoxLayout>
#include <stdexcept>

namespace merovin {

namespace {

enum PageKind { kLoadingPage, kShownPage, kNotFoundPage, kFailedPage };

struct PageView {
    int kind = kLoadingPage;
    QString title;
    bool operator==(const PageView&) const = default;
};

} // namespace

QWidget* centredInHolder(QWidget* child, const QString& name)
{
    auto* holder = new QWidget();
    holder->setObjectName(name);
    auto* column = new QVBoxLayout(holder);
    column->addWidget(child, 0, Qt::AlignCenter);
    return holder;
}

MemberDetailsScreen::MemberDetailsScreen(QString memberId, MemberDetailsServices services, QWidget* parent)
    : ScreenBase(parent), memberId_(std::move(memberId)), services_(std::move(services)),
      activity_(new FinalHolder<MemberActivityHolder>(services_.members.data, this))
{
    setObjectName(QStringLiteral("member-details-screen"));
    ensureMemberDetailsResources();
    subscribe(activity_, &OneShotHolder::changed);
    subscribe(services_.members.templates.data(), &TemplatesProvider::changed);
    subscribe(services_.members.user.data(), &UserDataProvider::changed);
    scope_.start([this] { return loadRememberedFilter(); });
    UserDataProvider* user = services_.members.user;
    if (user != nullptr && !user->isSettled()) {
        // The member is checked against the account, which has to be known first.
        auto wait = std::make_shared<QMetaObject::Connection>();
        *wait = connect(user, &UserDataProvider::changed, this, [this, wait] {
            if (services_.members.user && services_.members.user->isSettled()) {
                disconnect(*wait);
                reload(false);
            }
        });
    } else {
        reload(false);
    }
    refreshNow();
}

MemberDetailsScreen::~MemberDetailsScreen() = default;

std::optional<QString> MemberDetailsScreen::accountId() const
{
    return services_.members.user ? services_.members.user->accountWorkedOn() : std::nullopt;
}

bool MemberDetailsScreen::activityLoading() const
{
    return activity_->loadingFirstPage() && !quietActivity_;
}

const std::vector<ScanEvent>& MemberDetailsScreen::activity() const
{
    return activity_->events();
}

bool MemberDetailsScreen::hasMoreActivity() const
{
    return activity_->hasMore();
}

bool MemberDetailsScreen::loadingMoreActivity() const
{
    return activity_->loadingMore();
}

QList<ActivityAction> MemberDetailsScreen::activityChoices() const
{
    return activityActionsFor(template_ ? &*template_ : nullptr);
}

std::optional<ActivityAction> MemberDetailsScreen::activityFilter() const
{
    return filter_ && activityChoices().contains(*filter_) ? filter_ : std::nullopt;
}

void MemberDetailsScreen::toast(const QString& message, int tone, std::optional<QString> title)
{
    MerovinToastOptions options;
    options.tone = static_cast<MerovinToastTone>(tone);
    options.title = std::move(title);
    showMerovinToast(this, message, options);
}

const TemplateRecord* MemberDetailsScreen::passTemplate(const firestore::Map& pass) const
{
    if (!services_.members.templates) {
        return nullptr;
    }
    return templateWithId(services_.members.templates->templates(), recordText(pass, "templateId"));
}

void MemberDetailsScreen::reload(bool silent)
{
    loads_.restart().start([this, silent] { return fetchAll(silent); });
}

QCoro::Task<> MemberDetailsScreen::loadRememberedFilter()
{
    const std::optional<ActivityAction> remembered = co_await MemberData::rememberedActivityAction();
    if (!remembered) {
        co_return;
    }
    filter_ = remembered;
    requestRefresh();
    reloadActivity(false);
}

QCoro::Task<> MemberDetailsScreen::fetchAll(bool silent)
{
    QCoro::Task<> member = fetchMember(silent);
    co_await std::move(member);
    if (!member_) {
        co_return;
    }
    QCoro::Task<> passes = loadPasses(silent);
    co_await std::move(passes);
    QCoro::Task<> loadingTemplate = loadTemplate(silent);
    co_await std::move(loadingTemplate);
    reloadActivity(silent);
}

QCoro::Task<> MemberDetailsScreen::fetchMember(bool silent)
{
    notFound_ = false;
    if (!silent) {
        loading_ = true;
        member_.reset();
    }
    requestRefresh();
    try {
        if (!services_.members.data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        QCoro::Task<std::optional<Member>> reading = services_.members.data->member(memberId_, accountId());
        std::optional<Member> found = co_await std::move(reading);
        if (!found) {
            member_.reset();
            notFound_ = true;
        } else {
            member_ = std::move(found->record);
        }
        loading_ = false;
    } catch (const std::exception&) {
        loading_ = false;
        qCDebug(lcMembers).noquote() << "Error fetching member data: " + exceptionText(std::current_exception());
        const ScreenTexts texts(this);
        toast(texts::errorLoadingItemData(*texts, QStringLiteral("member")), int(MerovinToastTone::error));
    }
    requestRefresh();
}

QCoro::Task<> MemberDetailsScreen::loadPasses(bool silent)
{
    if (!member_) {
        co_return;
    }
    if (!silent) {
        passesLoading_ = true;
        requestRefresh();
    }
    try {
        const std::optional<QString> id = recordText(*member_, "id");
        if (!id) {
            throw Error({"members", "no-id"}, "Member ID is missing");
        }
        if (!services_.members.data) {
            throw Error({"members", "not-signed-in"}, "Not signed in");
        }
        QCoro::Task<std::vector<firestore::Map>> reading = services_.members.data->passesOf(*id, accountId());
        std::vector<firestore::Map> passes = co_await std::move(reading);
        passes_ = std::move(passes);
        ++passesShown_;
        passesLoading_ = false;
    } catch (const std::exception&) {
        const QString reason = exceptionText(std::current_exception());
        qCDebug(lcMembers).noquote() << "Error loading passes: " + reason;
        passesLoading_ = false;
        const ScreenTexts texts(this);
        toast(texts::errorLoadingPasses(*texts, reason), int(MerovinToastTone::error));
    }
    requestRefresh();
}

QCoro::Task<> MemberDetailsScreen::loadTemplate(bool silent)
{
    if (!member_) {
        co_return;
    }
    if (!silent) {
        templateLoading_ = true;
        requestRefresh();
    }
    try {
        const std::optional<QString> templateId = recordText(*member_, "templateId");
        if (!templateId) {
            throw Error({"templates", "no-id"}, "Template ID is missing");
        }
        if (!services_.members.data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        QCoro::Task<TemplateRecord> reading = services_.members.data->passTemplate(*templateId);
        TemplateRecord record = co_await std::move(reading);
        if (const std::optional<std::vector<firestore::Value>> fields = enrollFormFieldList(record)) {
            FormFieldList enrol;
            for (const firestore::Value& field : *fields) {
                if (field.isMap()) {
                    enrol.push_back(field.asMap());
                }
            }
            enrolFields_ = std::move(enrol);
        }
        template_ = std::move(record);
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Error loading template data: " + exceptionText(std::current_exception());
    }
    templateLoading_ = false;
    requestRefresh();
}

void MemberDetailsScreen::reloadActivity(bool silent)
{
    if (!member_ || !services_.members.data) {
        return;
    }
    quietActivity_ = silent && !activityLoading();
    activity_->setQuery(accountId().value_or(QString()), recordText(*member_, "id").value_or(memberId_),
                        activityFilter());
    activity_->reload();
}

void MemberDetailsScreen::loadMoreActivity()
{
    activity_->loadMore();
}

void MemberDetailsScreen::setActivityAction(std::optional<ActivityAction> action)
{
    filter_ = action;
    TaskScope::application().start([action] { return MemberData::rememberActivityAction(action); });
    reloadActivity(false);
    requestRefresh();
}

void MemberDetailsScreen::reloadPasses(bool silent)
{
    if (!member_) {
        return;
    }
    // Supersedes the page's load under way, so it takes over the template if that has not landed yet.
    const bool withTemplate = templateLoading_;
    loads_.restart().start([this, withTemplate, silent] { return passesOnward(withTemplate, silent); });
}

QCoro::Task<> MemberDetailsScreen::passesOnward(bool withTemplate, bool silent)
{
    QCoro::Task<> passes = loadPasses(silent);
    co_await std::move(passes);
    if (withTemplate) {
        QCoro::Task<> loadingTemplate = loadTemplate(silent);
        co_await std::move(loadingTemplate);
    }
    reloadActivity(silent);
}

void MemberDetailsScreen::refresh()
{
    const ScreenTexts texts(this);
    PageView view;
    if (loading_ || member_) {
        view.kind = !loading_ && member_ ? kShownPage : kLoadingPage;
    } else {
        view.kind = notFound_ ? kNotFoundPage : kFailedPage;
    }
    switch (view.kind) {
    case kShownPage:
        view.title = recordText(*member_, "name").value_or(texts::memberDetailsNameUnknown(*texts));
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
            if (before.kind != view.kind) {
                return false;
            }
            static_cast<MerovinPage*>(kept)->appBar()->setTitle(view.title);
            return true;
        });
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

QWidget* MemberDetailsScreen::buildPage(int kind, const QString& title)
{
    const ScreenTexts texts(this);
    const MemberDetailsMetrics& m = kMemberDetailsMetrics;
    MerovinPageData data;
    data.title = title;
    QPointer<MemberDetailsScreen> self(this);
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
