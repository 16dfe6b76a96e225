#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <vector>

namespace merovin {

// What logging out from the wizard touches, in its order.
struct WizardLogoutSteps {
    // Takes the application router before anything is cleared; answers how to navigate with it.
    std::function<std::function<void(const QString&)>()> takeRouter{};
    // The template selection, the template list and the user state, each cleared on its own.
    std::vector<std::function<void()>> clears{};
    std::function<QCoro::Task<>()> signOut{};
};

// Runs the steps: router first, every clear even when one before it fails, the sign-out (a failure is
// ignored; it finishes even when the caller goes), then `/login` while the caller's scope lives.
QCoro::Task<> runWizardLogout(WizardLogoutSteps steps);

} // namespace merovin
