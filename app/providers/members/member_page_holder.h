#pragma once

#include "app/models/activity_action.h"
#include "app/models/member.h"
#include "app/models/member_record.h"
#include "app/models/template_record.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class MemberActivityHolder;
class MemberData;
class UserDataProvider;

// What one member page shows and the order it loads it in: the member, then its template, then its passes,
// then the first page of its activity (paged by a MemberActivityHolder), each after the one before. A reload
// supersedes the loads under way, whose results never land; a silent one keeps everything shown until each
// step lands. Notifies changed() on every change. UI thread.
class MemberPageHolder : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, ready, notFound, failed };
    // The step a failure names.
    enum class Step { member, passTemplate, passes };
    Q_ENUM(Step)

    // `data`: the members' reads (none: the member fails to load); `user`: the account the page works on.
    MemberPageHolder(QString memberId, std::shared_ptr<const MemberData> data, QPointer<UserDataProvider> user,
                     QObject* parent = nullptr);
    ~MemberPageHolder() override;

    // Starts the first load, once the account is known (a page calls it once, as it subscribes).
    void load();

    const QString& memberId() const { return memberId_; }
    // The account the page works on; none while signed out.
    std::optional<QString> accountId() const;

    // Loading until the member's step ends (a silent reload stays ready), then ready with the member, not
    // found (missing or another account's) or failed.
    Phase phase() const;
    const std::optional<Member>& member() const { return member_; }

    bool templateLoading() const { return templateLoading_; }
    const std::optional<TemplateRecord>& passTemplate() const { return template_; }
    // The fields of the template's enrolment form.
    const FormFieldList& enrolFields() const { return enrolFields_; }
    // The template's pass design; none before it lands or when it cannot be read.
    const std::optional<firestore::Map>& passDesign() const { return passDesign_; }

    bool passesLoading() const { return passesLoading_; }
    // The member's passes, oldest first; kept through a failed load.
    const std::vector<firestore::Map>& passes() const { return passes_; }
    // Bumped each time passes land.
    int passesShown() const { return passesShown_; }

    MemberActivityHolder* activity() const { return activity_; }
    // The activity's first page loads, and not in a silent reload.
    bool activityLoading() const;
    // The filter the user chose (remembered on this desk), offered or not.
    const std::optional<ActivityAction>& chosenActivityFilter() const { return filter_; }
    // The chosen filter when the template offers it, else none (all).
    std::optional<ActivityAction> activityFilter() const;
    QList<ActivityAction> activityChoices() const;

    // Loads everything again; silent: what is shown stays until the new values land.
    void reload(bool silent);
    // Loads the passes and then the activity again (after a write to a pass). It supersedes the load under way
    // and takes over the steps of it that had not ended; nothing before the member is shown.
    void reloadPasses(bool silent);
    // The activity's first page again.
    void reloadActivity();
    void loadMoreActivity();
    // Chooses the activity filter, remembers it on this desk and reloads the activity.
    void setActivityFilter(std::optional<ActivityAction> filter);

signals:
    void changed();
    // A step's load failed; `reason` is the error's text. The member's failure ends the load when no member
    // was shown; the others let it go on.
    void stepFailed(MemberPageHolder::Step step, const QString& reason);

private:
    // Where a load stands: the step it runs, or done.
    enum class Stage { member, passTemplate, passes, activity, done };

    // Supersedes the load under way with one from `from`; the steps from `loadingFrom` on show as loading
    // until they end, and a silent load's activity keeps its rows.
    void start(Stage from, Stage loadingFrom, bool silent);
    QCoro::Task<> loadFrom(Stage from, bool silent);
    QCoro::Task<> loadMember();
    QCoro::Task<> loadTemplate();
    QCoro::Task<> loadPasses();
    QCoro::Task<> loadRememberedFilter();
    void restartActivity(bool silent);
    void fail(Step step, const char* what, std::exception_ptr error);

    QString memberId_;
    std::shared_ptr<const MemberData> data_;
    QPointer<UserDataProvider> user_;
    MemberActivityHolder* activity_ = nullptr;
    std::optional<Member> member_;
    bool memberLoading_ = true;
    bool memberMissing_ = false;
    bool templateLoading_ = true;
    std::optional<TemplateRecord> template_;
    FormFieldList enrolFields_;
    std::optional<firestore::Map> passDesign_;
    bool passesLoading_ = true;
    std::vector<firestore::Map> passes_;
    int passesShown_ = 0;
    bool quietActivity_ = false;
    std::optional<ActivityAction> filter_;
    Stage stage_ = Stage::done;
    TaskScope scope_{this};
    // The member, template, passes and activity, one after the other.
    RestartableScope loads_{scope_};
};

} // namespace merovin
