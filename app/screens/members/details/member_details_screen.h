#pragma once

#include "app/models/activity_action.h"
#include "app/models/member_record.h"
#include "app/models/scan_event.h"
#include "app/models/template_record.h"
#include "app/screens/members/details/member_details_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class MemberActivityHolder;

// A child centred in a holder named `name`.
QWidget* centredInHolder(QWidget* child, const QString& name);

// The desktop page of one member at /members/<id>: the member's information, passes and activity, one
// under another. A member of another account shows as not found. Loads run one after the other (member,
// passes, template, activity); a silent load keeps the sections on screen until the new data arrives. A
// reload supersedes the one under way, which then shows nothing; the activity pages in a MemberActivityHolder.
class MemberDetailsScreen : public ScreenBase {
    Q_OBJECT
public:
    MemberDetailsScreen(QString memberId, MemberDetailsServices services, QWidget* parent = nullptr);
    ~MemberDetailsScreen() override;

    const std::optional<MemberRecord>& member() const { return member_; }
    bool loading() const { return loading_; }
    bool notFound() const { return notFound_; }
    bool passesLoading() const { return passesLoading_; }
    const std::vector<firestore::Map>& passes() const { return passes_; }
    bool activityLoading() const;
    const std::vector<ScanEvent>& activity() const;
    bool hasMoreActivity() const;
    bool loadingMoreActivity() const;
    // The chosen filter when the template offers it, else none (All).
    std::optional<ActivityAction> activityFilter() const;
    QList<ActivityAction> activityChoices() const;

    // Reloads everything; a silent reload keeps the page on screen.
    void reload(bool silent);
    void setActivityAction(std::optional<ActivityAction> action);
    void loadMoreActivity();

    void editMember();
    void deleteMember();
    void createPass();
    void renewPass(const firestore::Map& pass);
    void freezePass(const firestore::Map& pass);
    void unfreezePass(const firestore::Map& pass);
    void resendPass(const firestore::Map& pass);
    void sharePassViaNfc(const firestore::Map& pass);
    void copyPassId(const QString& id);
    void toggleValidity(const firestore::Map& pass);
    void changeLoyalty(const firestore::Map& pass, LoyaltyCounter counter);
    void showVerificationDocument(const QString& url);

private:
    void refresh() override;
    QWidget* buildPage(int kind, const QString& title);
    QList<QWidget*> sections();
    QWidget* infoSection();
    QWidget* passesSection();
    QWidget* activitySection();
    std::optional<QString> accountId() const;
    const TemplateRecord* passTemplate(const firestore::Map& pass) const;
    void toast(const QString& message, int tone, std::optional<QString> title = std::nullopt);
    void openExternally(const QUrl& url);
    void copyToClipboard(const QString& text, const QString& title, const QString& message,
                         std::optional<int> durationMs = std::nullopt);
    QCoro::Task<bool> deleteMemberAndPasses(MemberRecord member, std::shared_ptr<std::optional<QString>> failure);
    QCoro::Task<> deleteFlow(MemberRecord member);
    QCoro::Task<> unfreezeFlow(QString passId);
    QCoro::Task<> validityFlow(firestore::Map pass);

    QCoro::Task<> loadRememberedFilter();
    QCoro::Task<> fetchAll(bool silent);
    QCoro::Task<> fetchMember(bool silent);
    QCoro::Task<> loadPasses(bool silent);
    QCoro::Task<> loadTemplate(bool silent);
    // The first page of the activity again; a silent load keeps the rows shown until it lands.
    void reloadActivity(bool silent);
    // Passes, then (when it has not landed yet) the template, then the activity.
    QCoro::Task<> passesOnward(bool withTemplate, bool silent);
    // Restarts the page's loads from the passes on; silent: the sections stay on screen, so the page keeps
    // its height and its scroll position.
    void reloadPasses(bool silent = true);
    QCoro::Task<bool> toggleValidityTask(firestore::Map pass);
    QCoro::Task<bool> unfreezeTask(QString passId);
    QCoro::Task<> resendTask(firestore::Map pass);

    QString memberId_;
    MemberDetailsServices services_;
    std::optional<MemberRecord> member_;
    bool loading_ = true;
    bool notFound_ = false;
    bool passesLoading_ = false;
    bool templateLoading_ = true;
    std::vector<firestore::Map> passes_;
    int passesShown_ = 0;
    MemberActivityHolder* activity_ = nullptr;
    bool quietActivity_ = false;
    std::optional<TemplateRecord> template_;
    FormFieldList enrolFields_;
    std::optional<ActivityAction> filter_;
    TaskScope scope_{this};
    // The page's loads: member, passes, template and activity, one after the other.
    RestartableScope loads_{scope_};
};

} // namespace merovin
