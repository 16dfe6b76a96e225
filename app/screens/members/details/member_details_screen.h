#pragma once

#include "app/models/activity_action.h"
#include "app/models/member.h"
#include "app/models/member_record.h"
#include "app/models/scan_event.h"
#include "app/models/template_record.h"
#include "app/screens/members/details/member_details_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class MemberPageHolder;

// A child centred in a holder named `name`.
QWidget* centredInHolder(QWidget* child, const QString& name);

// The desktop page of one member at /members/<id>: the member's information, passes and activity, one
// under another, as its MemberPageHolder loads them (the page owns the holder). A member of another account
// shows as not found. A silent reload keeps the sections on screen until the new data arrives.
class MemberDetailsScreen : public ScreenBase {
    Q_OBJECT
public:
    MemberDetailsScreen(MemberPageHolder* holder, MemberDetailsServices services, QWidget* parent = nullptr);
    ~MemberDetailsScreen() override;

    const std::optional<Member>& member() const;
    bool loading() const;
    bool notFound() const;
    bool passesLoading() const;
    const std::vector<firestore::Map>& passes() const;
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
    const TemplateRecord* passTemplate(const firestore::Map& pass) const;
    void toast(const QString& message, int tone, std::optional<QString> title = std::nullopt);
    void openExternally(const QUrl& url);
    void copyToClipboard(const QString& text, const QString& title, const QString& message,
                         std::optional<int> durationMs = std::nullopt);
    QCoro::Task<bool> deleteMemberAndPasses(Member member, std::shared_ptr<std::optional<QString>> failure);
    QCoro::Task<> deleteFlow(Member member);
    QCoro::Task<> unfreezeFlow(QString passId);
    QCoro::Task<> validityFlow(firestore::Map pass);
    QCoro::Task<bool> toggleValidityTask(firestore::Map pass);
    QCoro::Task<bool> unfreezeTask(QString passId);
    QCoro::Task<> resendTask(MemberRecord member, firestore::Map pass);

    MemberPageHolder* holder_;
    MemberDetailsServices services_;
    TaskScope scope_{this};
};

} // namespace merovin
