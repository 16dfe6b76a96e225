#pragma once

#include "app/models/activity_action.h"
#include "app/models/compact_pass_card.h"
#include "app/models/member_record.h"
#include "app/models/scan_event.h"
#include "app/models/template_record.h"
#include "app/screens/members/compact/compact_pass_cards.h"
#include "app/screens/members/details/member_details_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <optional>
#include <vector>

namespace merovin {

class MemberActivityHolder;

// The compact page of one member: the info card, the pass cards with their actions and the paged activity.
// A member of another account shows as not found. The phase is derived from the loads, never stored. A
// reload supersedes the one under way; the activity pages in a MemberActivityHolder.
// Deleting the member closes the page with true.
class MobileMemberDetailsScreen : public ScreenBase {
    Q_OBJECT
public:
    enum class Phase { loading, ready, notFound, failed };

    MobileMemberDetailsScreen(QString memberId, MemberDetailsServices services, QWidget* parent = nullptr);
    ~MobileMemberDetailsScreen() override;

    Phase phase() const;
    const std::vector<firestore::Map>& passes() const { return passes_; }
    bool passesLoading() const { return passesLoading_; }
    bool templateLoading() const { return templateLoading_; }
    const std::optional<TemplateRecord>& passTemplate() const { return template_; }
    const std::vector<ScanEvent>& activity() const;

    // Reloads the member, then its passes and template together.
    void reload();
    void setActivityAction(std::optional<ActivityAction> action);
    void loadMoreActivity();
    void editMember();
    void deleteMember();
    void addPass();
    void showPassQr(const firestore::Map& pass);
    void runPassAction(CompactPassAction action, const firestore::Map& pass);

signals:
    // The page asks to be closed with its result (true after the member was deleted).
    void closeRequested(bool result);

private:
    void refresh() override;
    QWidget* buildPage(Phase phase, const QString& title);
    // What the activity section shows.
    struct ActivityView {
        QList<ActivityAction> offered;
        std::optional<ActivityAction> filter;
        bool loyalty = false;
        std::vector<ScanEvent> events;
        bool loading = false;
        bool failed = false;
        bool hasMore = false;
        bool operator==(const ActivityView&) const = default;
    };

    QList<QWidget*> sections();
    QWidget* infoCard();
    CompactPassesView passesView() const;
    QWidget* passesSection(const CompactPassesView& view);
    QWidget* activitySection();
    bool loyaltyTemplate() const;
    bool designCountsStamps() const;
    qint64 designStampCount() const;
    std::optional<QString> accountId() const;
    void snack(const QString& message, int tone);
    void launch(const QUrl& url);
    void close(bool result);

    QCoro::Task<> fetchAll();
    QCoro::Task<> fetchMember();
    QCoro::Task<> loadPasses();
    QCoro::Task<> loadTemplate();
    // The first page of the activity again.
    void reloadActivity();
    bool activityLoading() const;
    bool activityFailed() const;
    QCoro::Task<> loadRememberedFilter();
    // The passes again, then the activity; a later load of the passes supersedes it.
    void reloadPasses();
    QCoro::Task<> passesThenActivity();
    QCoro::Task<> deleteFlow(MemberRecord member);
    QCoro::Task<> validityFlow(QString passId, bool activate);
    QCoro::Task<> unfreezeFlow(QString passId);
    QCoro::Task<> resendFlow(firestore::Map pass);
    QCoro::Task<> loyaltyFlow(firestore::Map pass, bool stamps);

    QString memberId_;
    MemberDetailsServices services_;
    std::optional<MemberRecord> member_;
    bool memberLoading_ = true;
    bool memberNotFound_ = false;
    bool passesLoading_ = false;
    bool templateLoading_ = true;
    std::vector<firestore::Map> passes_;
    FormFieldList enrolFields_;
    std::optional<TemplateRecord> template_;
    std::optional<firestore::Map> passDesign_;
    std::optional<ActivityAction> filter_;
    MemberActivityHolder* activity_ = nullptr;
    int shown_ = 0;
    TaskScope scope_{this};
    // The member, then its template and activity.
    RestartableScope loads_{scope_};
    // The passes, which land in their own refresh.
    RestartableScope passLoads_{scope_};
};

} // namespace merovin
