#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/company.h"
#include "app/models/membership_plan.h"
#include "app/models/plan_connection.h"
#include "app/screens/membership_plans/membership_plans_screen_services.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

class QVBoxLayout;

namespace merovin {

class MerovinSection;

class AppLocalizations;
class MembershipPlanForm;
class MerovinButton;
class MerovinFormSheet;

// The sheet that adds a membership plan, or edits one: the plan form, and while the account's companies have
// connected payment accounts, the billing, the public flag and the accounts the plan gets a price on. Saving
// makes, replaces and archives the prices first, then stores the plan; a failed store keeps the sheet open
// and a retry reuses the prices already made. Accounts left out are named in a warning. An edit works from
// the plan as stored after each re-created price.
class MembershipPlanDialog : public SheetBase {
    Q_OBJECT
public:
    enum class Mode { add, edit };

    MembershipPlanDialog(Mode mode, MembershipPlansScreenServices services, std::optional<MembershipPlan> plan,
                         std::optional<QString> templateId, QWidget* parent = nullptr);
    ~MembershipPlanDialog() override;

    // Opens the sheet (600 wide, not closed by a click outside).
    static void openAdd(QWidget* context, MembershipPlansScreenServices services, std::optional<QString> templateId);
    static void openEdit(QWidget* context, MembershipPlansScreenServices services, MembershipPlan plan);

    MembershipPlanForm* form() const { return form_; }
    bool syncOn() const { return sync_; }
    bool loadingCompanies() const { return loadingCompanies_; }
    const std::set<QString>& selection() const { return selection_; }
    std::vector<PlanConnection> connections() const { return planConnections(companies_); }
    // The plan an edit works from.
    const std::optional<MembershipPlan>& plan() const { return plan_; }
    bool saving() const { return saving_; }

    void setSync(bool on);
    void setPublic(bool on);
    void setBilling(StripeBillingType billing);
    void toggleConnection(const QString& key);
    void recreate(const QString& key);
    void save();

signals:
    void stateChanged();

private:
    struct Notice {
        QString message;
        QString title;
        int tone = 0;
    };

    const AppLocalizations& texts() const;
    QCoro::Task<> loadCompanies();
    QCoro::Task<> loadStripeMode();
    QCoro::Task<> savePlan();
    QCoro::Task<> recreateRow(PlanConnection connection);
    MembershipPlan planFromForm(const MembershipPlan& base) const;
    QString accountsText(const std::vector<PlanConnection>& connections) const;
    bool stripeShown() const;
    void refresh() override;
    void showState();
    QList<QWidget*> stripeSections();
    // A section of kept rows, its dividers drawn; rebuilt when its title or footer changes.
    MerovinSection* keptSection(const QString& key, const QString& title, const QList<QWidget*>& rows,
                                const std::optional<QString>& footer);
    QWidget* connectionRow(const PlanConnection& connection);
    void fitBody();

    Mode mode_;
    MembershipPlansScreenServices services_;
    std::optional<MembershipPlan> plan_;
    std::optional<QString> templateId_;
    // The plan of the last save that made prices but was not stored: a retry starts from its references.
    std::optional<MembershipPlan> priced_;
    bool isPublic_ = true;
    bool sync_ = false;
    StripeBillingType billing_ = StripeBillingType::oneTime;
    bool hasConnections_ = false;
    bool testConnected_ = false;
    bool liveConnected_ = false;
    bool saving_ = false;
    bool loadingCompanies_ = true;
    std::vector<Company> companies_;
    std::set<QString> selection_;
    std::set<QString> recreating_;
    std::optional<Notice> notice_;
    mutable std::unique_ptr<AppLocalizations> texts_;
    MembershipPlanForm* form_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
