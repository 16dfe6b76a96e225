#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/models/membership_plan.h"
#include "app/providers/plan_expiry.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace merovin {

class Clock;
class DynamicExpirationSelector;
struct ExpirationSelectorInputs;
class MembershipPlansProvider;
class MerovinButton;
class MerovinFormSheet;

// What the renew dialog works with.
struct RenewPassServices {
    MembershipPlansProvider* plans = nullptr;
    PlanExpiry planExpiry; // a plan's expiry with the account's end-of-day choice; none: the plan's own
    // Sends the renewal (custom fields, plan id, pass id, expiry); answers true when the pass API took it.
    std::function<QCoro::Task<bool>(firestore::Map customFields, std::optional<QString> planId, QString passId,
                                    QDateTime expiry)>
        renew;
    Clock* clock = nullptr; // none: the process-wide clock
};

// Extends one pass: a plan (the pass's own preselected), when the new period starts and the arrivals
// already used, sent as the pass's new custom fields and expiry. A failure stays in the dialog as an error
// notice with every choice kept; a success shows a toast, closes the sheet and runs onRenewed. UI thread.
class RenewPassDialog : public SheetBase {
    Q_OBJECT
public:
    RenewPassDialog(firestore::Map pass, std::function<void()> onRenewed, RenewPassServices services,
                    QWidget* parent = nullptr);
    ~RenewPassDialog() override;

    // Opens the dialog in a sheet over the context (480 wide) and completes when it has ended.
    static QCoro::Task<> open(QWidget* context, firestore::Map pass, std::function<void()> onRenewed,
                              RenewPassServices services, bool barrierDismissible);

    QCoro::Task<> renewPass();

    const std::optional<QString>& expirationOption() const { return option_; }
    const std::optional<QDateTime>& expirationDate() const { return date_; }
    const std::optional<MembershipPlan>& plan() const { return plan_; }
    int initialArrivals() const { return initialArrivals_; }
    const std::optional<QDateTime>& currentExpiry() const { return currentExpiry_; }
    const std::optional<QString>& errorText() const { return error_; }
    bool isRenewing() const { return renewing_; }
    DynamicExpirationSelector* selector() const { return selector_; }

private:
    const AppLocalizations* catalogue() const;
    Clock& clock() const;
    void refresh() override;
    void showState();
    DynamicExpirationSelector* buildSelector();
    // Lets the sheet grow with its body, up to the sheet's cap.
    void fitBody();
    void passInputsToSelector();
    // What the selector is given from the pass and the choices so far (the chosen plan apart).
    ExpirationSelectorInputs selectorInputs() const;
    // Runs `apply` after the current frame while the dialog lives.
    void later(std::function<void()> apply);

    firestore::Map pass_;
    std::function<void()> onRenewed_;
    RenewPassServices services_;
    std::optional<QString> option_;
    std::optional<QDateTime> date_;
    std::optional<MembershipPlan> plan_;
    int initialArrivals_ = 0;
    bool renewing_ = false;
    bool planDatePending_ = false; // a plan was chosen and its expiry has not arrived yet
    std::optional<QDateTime> currentExpiry_;
    std::optional<QString> error_;

    DynamicExpirationSelector* selector_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

} // namespace merovin
