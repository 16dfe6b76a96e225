#pragma once

#include <QCoroTask>

class QWidget;

namespace merovin {

class AppLocalizations;

// The question asked before a staff member is checked out: true to check out, false to keep the session
// (cancel, or the window going away).
class EmployeeCheckoutDialog {
public:
    static QCoro::Task<bool> ask(QWidget* over, const AppLocalizations* texts);
};

} // namespace merovin
