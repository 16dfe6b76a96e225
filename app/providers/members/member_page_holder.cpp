/*
 * Runs a member page's loads as one chain of coroutines and keeps what they bring. load(),
 * reload() and reloadPasses() lead to start(), which replaces the chain under way, sets the
 * loading flags and gives loadFrom() the stage to begin at. The member, template and passes steps
 * each catch their own errors, report them through fail() and clear their own loading flag. stage_
 * records the running step, so that a reload of the passes can resume a chain it interrupts. The
 * activity comes last and can also be restarted alone, as when the filter changes.
 */
#include "app/providers/members/member_page_holder.h"

#include "app/log/log_categories.h"
#include "app/models/member_form_fields.h"
#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_data.h"
#include "app/providers/user_data_provider.h"
#include "app/utils/exception_text.h"
#include "platform/errors/error.h"

#include <algorithm>
#include <stdexcept>

namespace merovin {

MemberPageHolder::MemberPageHolder(QString memberId, std::shared_ptr<const MemberData> data,
                                   QPointer<UserDataProvider> user, QObject* parent)
    : QObject(parent), memberId_(std::move(memberId)), data_(std::move(data)), user_(std::move(user)),
      activity_(new FinalHolder<MemberActivityHolder>(data_, this))
{
    connect(activity_, &OneShotHolder::changed, this, &MemberPageHolder::changed);
}

MemberPageHolder::~MemberPageHolder() = default;

void MemberPageHolder::load()
{
    scope_.start([this] { return loadRememberedFilter(); });
    if (user_ != nullptr && !user_->isSettled()) {
        // The member is checked against the account, which has to be known first.
        auto wait = std::make_shared<QMetaObject::Connection>();
        *wait = connect(user_, &UserDataProvider::changed, this, [this, wait] {
            if (user_ && user_->isSettled()) {
                // The slot holds its own connection through the shared pointer and drops it here,
                // so that later account changes do not start the load again.
                disconnect(*wait);
                reload(false);
            }
        });
        return;
    }
    reload(false);
}

std::optional<QString> MemberPageHolder::accountId() const
{
    return user_ ? user_->accountWorkedOn() : std::nullopt;
}

MemberPageHolder::Phase MemberPageHolder::phase() const
{
    if (memberLoading_) {
        return Phase::loading;
    }
    if (member_) {
        return Phase::ready;
    }
    return memberMissing_ ? Phase::notFound : Phase::failed;
}

bool MemberPageHolder::activityLoading() const
{
    return activity_->loadingFirstPage() && !quietActivity_;
}

QList<ActivityAction> MemberPageHolder::activityChoices() const
{
    return activityActionsFor(template_ ? &*template_ : nullptr);
}

std::optional<ActivityAction> MemberPageHolder::activityFilter() const
{
    // A choice the template does not offer is hidden here but stays in filter_, so it applies
    // again once a template that offers it lands.
    return filter_ && activityChoices().contains(*filter_) ? filter_ : std::nullopt;
}

void MemberPageHolder::reload(bool silent)
{
    start(Stage::member, silent ? Stage::done : Stage::member, silent);
}

void MemberPageHolder::reloadPasses(bool silent)
{
    if (!member_) {
        return; // the member's load under way reads the passes after it
    }
    // Example: during a silent reload that is still at the template, stage_ is passTemplate and
    // the minimum restarts there; after a finished load it is done and the minimum is passes.
    start(std::min(stage_, Stage::passes), silent ? Stage::done : Stage::passes, silent);
}

void MemberPageHolder::start(Stage from, Stage loadingFrom, bool silent)
{
    TaskScope& fresh = loads_.restart();
    // The comparisons rely on the order in which Stage is declared. With loadingFrom at member all
    // three tests pass and the old member goes; at passes just the last one does; at done, the
    // silent case, none does.
    if (loadingFrom <= Stage::member) {
        member_.reset();
        memberLoading_ = true;
        memberMissing_ = false;
    }
    if (loadingFrom <= Stage::passTemplate) {
        templateLoading_ = true;
    }
    if (loadingFrom <= Stage::passes) {
        passesLoading_ = true;
    }
    stage_ = from;
    emit changed();
    fresh.start([this, from, silent] { return loadFrom(from, silent); });
}

QCoro::Task<> MemberPageHolder::loadFrom(Stage from, bool silent)
{
    if (from == Stage::member) {
        QCoro::Task<> reading = loadMember();
        co_await std::move(reading);
        // A failed silent reload still holds the old member and goes on; this branch is for a
        // missing member, or a failure with none held.
        if (!member_) {
            // Nothing of the member to show: the steps after it do not run.
            templateLoading_ = false;
            passesLoading_ = false;
            stage_ = Stage::done;
            emit changed();
            co_return;
        }
    }
    if (from <= Stage::passTemplate) {
        stage_ = Stage::passTemplate;
        QCoro::Task<> loadingTemplate = loadTemplate();
        co_await std::move(loadingTemplate);
    }
    stage_ = Stage::passes;
    QCoro::Task<> loadingPasses = loadPasses();
    co_await std::move(loadingPasses);
    stage_ = Stage::activity;
    // Not awaited: the activity holder loads on its own, so the chain counts as done while the
    // first page may still be under way.
    restartActivity(silent);
    stage_ = Stage::done;
}

void MemberPageHolder::fail(Step step, const char* what, std::exception_ptr error)
{
    const QString reason = exceptionText(error);
    qCDebug(lcMembers).noquote() << QString::fromLatin1(what) + reason;
    emit stepFailed(step, reason);
}

QCoro::Task<> MemberPageHolder::loadMember()
{
    try {
        QCoro::Task<std::optional<Member>> reading = MemberData::required(data_).member(memberId_, accountId());
        std::optional<Member> found = co_await std::move(reading);
        memberMissing_ = !found.has_value();
        member_ = std::move(found);
    } catch (const std::exception&) {
        // member_ is left as it was: after a loud reload it is empty and phase() gives failed,
        // after a silent one the old member stays ready.
        memberMissing_ = false;
        fail(Step::member, "Error fetching member data: ", std::current_exception());
    }
    memberLoading_ = false;
    emit changed();
}

QCoro::Task<> MemberPageHolder::loadTemplate()
{
    try {
        if (!member_->templateId) {
            // Thrown to reach the catch below, so a member without a template is reported like a
            // failed read and the passes still load.
            throw Error({"templates", "no-id"}, "Template ID is missing");
        }
        QCoro::Task<TemplateRecord> reading = MemberData::required(data_).passTemplate(*member_->templateId);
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
        bool unreadable = false;
        firestore::Map design = templatePassDesign(record, &unreadable);
        if (unreadable) {
            qCDebug(lcMembers) << "Error parsing template pass JSON";
            passDesign_.reset();
        } else {
            passDesign_ = std::move(design);
        }
        template_ = std::move(record);
    } catch (const std::exception&) {
        fail(Step::passTemplate, "Error loading template data: ", std::current_exception());
    }
    templateLoading_ = false;
    emit changed();
}

QCoro::Task<> MemberPageHolder::loadPasses()
{
    try {
        QCoro::Task<std::vector<firestore::Map>> reading =
            MemberData::required(data_).passesOf(member_->id, accountId());
        std::vector<firestore::Map> passes = co_await std::move(reading);
        passes_ = std::move(passes);
        ++passesShown_;
    } catch (const std::exception&) {
        fail(Step::passes, "Error loading passes: ", std::current_exception());
    }
    passesLoading_ = false;
    emit changed();
}

void MemberPageHolder::restartActivity(bool silent)
{
    if (!member_ || !data_) {
        return;
    }
    // Worked out before the new query is set: when a first page already shows as loading, a silent
    // restart must not hide that.
    quietActivity_ = silent && !activityLoading();
    activity_->setQuery(accountId().value_or(QString()), member_->id, activityFilter());
    activity_->reload();
}

void MemberPageHolder::reloadActivity()
{
    restartActivity(false);
}

void MemberPageHolder::loadMoreActivity()
{
    activity_->loadMore();
}

void MemberPageHolder::setActivityFilter(std::optional<ActivityAction> filter)
{
    filter_ = filter;
    // Runs in the application's scope, with the filter copied, so the write is not tied to the
    // life of this page.
    TaskScope::application().start([filter] { return MemberData::rememberActivityAction(filter); });
    restartActivity(false);
    emit changed();
}

QCoro::Task<> MemberPageHolder::loadRememberedFilter()
{
    QCoro::Task<std::optional<ActivityAction>> reading = MemberData::rememberedActivityAction();
    const std::optional<ActivityAction> remembered = co_await std::move(reading);
    if (!remembered) {
        co_return;
    }
    filter_ = remembered;
    emit changed();
    // Without a member this does nothing, and the chain picks filter_ up when it reaches the
    // activity; with one, the activity is loaded again under the filter.
    restartActivity(false);
}

} // namespace merovin
