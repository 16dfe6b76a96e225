#pragma once

#include "app/models/activity_action.h"
#include "app/models/compact_pass_card.h"
#include "app/models/member.h"
#include "app/models/member_record.h"
#include "app/models/scan_event.h"
#include "app/models/template_record.h"
#include "app/providers/members/member_page_holder.h"
#include "app/screens/members/compact/compact_pass_cards.h"
#include "app/screens/members/details/member_details_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <optional>
#include <vector>

namespace merovin {

// The compact page of one member: the info card, the pass cards with their actions and the paged activity,
// as its MemberPageHolder loads them (the page owns the holder). A member of another account shows as not
// found. Deleting the member closes the page with true.
class MobileMemberDetailsScreen : public ScreenBase {
    Q_OBJECT
public:
    using Phase = MemberPageHolder::Phase;

    MobileMemberDetailsScreen(MemberPageHolder* holder, MemberDetailsServices services, QWidget* parent = nullptr);
    ~MobileMemberDetailsScreen() override;

    Phase phase() const { return holder_->phase(); }
    const std::vector<firestore::Map>& passes() const { return holder_->passes(); }
    bool passesLoading() const { return holder_->passesLoading(); }
    bool templateLoading() const { return holder_->templateLoading(); }
    const std::optional<TemplateRecord>& passTemplate() const { return holder_->passTemplate(); }
    const std::vector<ScanEvent>& activity() const;

    // Reloads everything (the page's refresh); what is shown stays until the new values land.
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
    void snack(const QString& message, int tone);
    void launch(const QUrl& url);
    void close(bool result);

    bool activityLoading() const;
    bool activityFailed() const;
    // The passes again, then the activity.
    void reloadPasses();
    QCoro::Task<> deleteFlow(Member member);
    QCoro::Task<> validityFlow(QString passId, bool activate);
    QCoro::Task<> unfreezeFlow(QString passId);
    QCoro::Task<> resendFlow(MemberRecord member, firestore::Map pass);
    QCoro::Task<> loyaltyFlow(firestore::Map pass, TemplateRecord passTemplate, bool stamps);

    MemberPageHolder* holder_;
    MemberDetailsServices services_;
    TaskScope scope_{this};
};

} // namespace merovin
