#pragma once

#include "app/design/widgets/merovin_tap_target.h"
#include "app/screens/mobile/template_wizard/wizard_logout.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// Who is signed in and how logging out runs, given by the wizard.
struct WizardAccountInputs {
    std::optional<QString> email{};
    std::function<WizardLogoutSteps()> logoutSteps{};
};

// The wizard's round account button: the e-mail's first letter (a person icon without one); a tap opens the
// account sheet whose tile logs out. While logging out a ring replaces the avatar and taps are ignored.
class WizardAccountButton : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit WizardAccountButton(WizardAccountInputs inputs, QWidget* parent = nullptr);

    bool busy() const { return busy_; }
    // The sheet's log-out tile: ignored while busy.
    void logOut();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QCoro::Task<> openSheet();
    QCoro::Task<> runLogout();

    WizardAccountInputs inputs_;
    bool busy_ = false;
    TaskScope scope_{this};
};

// The account sheet's content: the avatar, "Signed in" above the e-mail, and the log-out tile.
QWidget* buildWizardAccountSheet(const std::optional<QString>& email, std::function<void()> onLogOut);

} // namespace merovin
