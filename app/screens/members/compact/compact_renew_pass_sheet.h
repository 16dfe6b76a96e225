#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/membership_plan.h"
#include "app/models/template_record.h"
#include "app/screens/members/compact/compact_sheet_frame.h"
#include "app/screens/members/details/member_details_services.h"
#include "platform/async/task_scope.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

// The compact renewal of one pass: a plan of its template and, for a time-only plan, when the new period
// starts (today, the day after the current expiry, a chosen date); the end date shown is the plan's own,
// the stored one follows the account's end-of-day choice. Success runs onRenewed, closes the sheet and
// shows a notice over `page`; a failure keeps every choice.
class CompactRenewPassSheet : public SheetBase {
    Q_OBJECT
public:
    CompactRenewPassSheet(firestore::Map pass, TemplateRecord passTemplate, MemberDetailsServices services,
                          std::function<void()> onRenewed, QWidget* page, QWidget* parent = nullptr);
    ~CompactRenewPassSheet() override;

    bool loadingPlans() const { return loadingPlans_; }
    bool renewing() const { return renewing_; }
    const std::vector<MembershipPlan>& plans() const { return plans_; }
    const std::optional<QDateTime>& currentExpiry() const { return currentExpiry_; }
    std::optional<QDateTime> endDate() const;
    QDateTime effectiveStart() const;
    void choosePlan(const QString& planId);
    void chooseStart(const QString& option);
    void chooseCustomStart(const QDate& date);
    void renew();

private:
    QCoro::Task<> loadPlans();
    QCoro::Task<> renewTask();
    // Shows the choices and the end date in place.
    void refresh() override;
    void showBusy();
    qint64 nowMs() const;

    firestore::Map pass_;
    TemplateRecord template_;
    MemberDetailsServices services_;
    std::function<void()> onRenewed_;
    QPointer<QWidget> page_;
    std::vector<MembershipPlan> plans_;
    bool loadingPlans_ = true;
    bool renewing_ = false;
    std::optional<MembershipPlan> plan_;
    std::optional<QDateTime> currentExpiry_;
    QString option_;
    std::optional<QDate> customStart_;
    CompactSheetFrame frame_;
    TaskScope scope_{this};
};

void openCompactRenewPassSheet(QWidget* page, firestore::Map pass, TemplateRecord passTemplate,
                               MemberDetailsServices services, std::function<void()> onRenewed);

} // namespace merovin
