#pragma once

#include "app/l10n/app_localizations_fwd.h"
#include "app/models/membership_plan.h"
#include "app/providers/plan_expiry.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace merovin {

class Clock;
class MembershipPlansProvider;
class MerovinNumberField;

// What the parent holds and gives the selector.
struct ExpirationSelectorInputs {
    std::optional<QString> selectedExpiration; // a preset key, "customDate" or "membership_" + plan id
    std::optional<QDateTime> customExpirationDate;
    std::optional<MembershipPlan> selectedPlan;
    std::optional<QDateTime> currentExpiryDate; // offers the start after the current expiry
    std::optional<QString> templateId;          // none or empty: every active plan
    std::optional<QString> initialPlanId;
    std::optional<QString> initialPlanName;
    PlanExpiry planExpiry; // a plan's expiry with the account's end-of-day choice; none: the plan's own
};

// Where the selector reports to.
struct ExpirationSelectorReports {
    std::function<void(std::optional<QString>)> onExpirationChanged;
    std::function<void(QDateTime)> onExpirationDateChanged;
    std::function<void(std::optional<MembershipPlan>)> onPlanChanged;
    std::function<void(int)> onInitialArrivalsChanged;
};

// Decides when a pass expires: the active plans of the pass's template, when the membership starts and the
// arrivals already used, reported to the parent; preset keys become dates. A failed plan load is only
// logged. Its work ends with it: reports that come after a frame are dropped once the selector has gone.
// UI thread.
class DynamicExpirationSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLoadWaitStepMs = 100;
    static constexpr int kLoadWaitSteps = 30;

    DynamicExpirationSelector(ExpirationSelectorInputs inputs, ExpirationSelectorReports reports,
                              MembershipPlansProvider* plans, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~DynamicExpirationSelector() override;

    // The parent's new inputs: a new template reloads, a new plan is adopted, a new key is reported.
    void setInputs(ExpirationSelectorInputs inputs);

    // The user's picks (also what the fields call).
    void pickPlan(std::optional<MembershipPlan> plan);
    void pickStart(const QString& option);
    void pickCustomStart(const QDateTime& start);
    void enterInitialArrivals(std::optional<qint64> entered);

    bool isLoading() const { return loading_; }
    const std::vector<MembershipPlan>& plans() const { return plans_; }
    const std::optional<MembershipPlan>& chosenPlan() const { return chosen_; }
    const QString& startOption() const { return startOption_; }
    int initialArrivals() const { return initialArrivals_; }

signals:
    // The shown fields changed (their height may have too).
    void contentChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const AppLocalizations* catalogue() const;
    Clock& clock() const;
    void rebuild();
    void buildFields(QWidget* body);
    QCoro::Task<> loadPlans();
    QCoro::Task<> reportPlanExpiry(bool picked);
    QCoro::Task<> reportStartChange();
    void reportKeyDateAfterFrame();
    QCoro::Task<> reportKeyDate();
    QDateTime effectiveStart() const;
    QCoro::Task<QDateTime> expiryOf(MembershipPlan plan) const;

    ExpirationSelectorInputs inputs_;
    ExpirationSelectorReports reports_;
    QPointer<MembershipPlansProvider> provider_;
    Clock* clock_;
    std::vector<MembershipPlan> plans_;
    bool loading_ = true;
    std::optional<MembershipPlan> chosen_;
    bool autoSelected_ = false;
    QString startOption_;
    std::optional<QDateTime> customStart_;
    int initialArrivals_ = 0;
    bool started_ = false;
    QVBoxLayout* layout_;
    QPointer<QWidget> body_;
    QPointer<MerovinNumberField> arrivalsField_;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
    // The load of the plans under way; a new template supersedes it.
    RestartableScope loads_{scope_};
};

} // namespace merovin
