#pragma once

#include "app/models/membership_plan.h"
#include "app/screens/membership_plans/membership_plans_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// The page at /membership-plans: the end-of-day switch of the account, then the plans of the template
// selected on this desk (every active plan while none is), following the live store, with adding, editing
// and archiving after a confirmation. The switch shows a new value once it is stored.
class MembershipPlansScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit MembershipPlansScreen(MembershipPlansScreenServices services, QWidget* parent = nullptr);
    ~MembershipPlansScreen() override;

    bool endOfDay() const { return endOfDay_; }
    // The plans the page lists.
    std::vector<MembershipPlan> shownPlans() const;

    void openAddDialog();
    // Whether the login may create, edit or archive plans ("plans.edit").
    bool mayEditPlans() const;
    void openEditDialog(const QString& planId);
    void archivePlan(const QString& planId);

private:
    void refresh() override;
    QWidget* plansPart();
    QWidget* planRow(const MembershipPlan& plan);
    void followTemplate();

    QCoro::Task<> setUp();
    QCoro::Task<> readEndOfDay();
    QCoro::Task<> loadDefaultTemplate();
    QCoro::Task<> writeEndOfDay(bool value);
    QCoro::Task<> confirmArchive(MembershipPlan plan);

    MembershipPlansScreenServices services_;
    bool endOfDay_ = true;
    std::optional<QString> templateId_;
    TaskScope scope_{this};
};

} // namespace merovin
