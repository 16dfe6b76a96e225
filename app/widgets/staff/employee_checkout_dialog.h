#pragma once

#include "app/design/widgets/sheet_base.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace merovin {

class AppLocalizations;

// The question asked before a staff member is checked out: true to check out, false to keep the session
// (cancel, or the window going away).
class EmployeeCheckoutDialog : public SheetBase {
public:
    explicit EmployeeCheckoutDialog(const AppLocalizations* texts, QWidget* parent = nullptr);

    static QCoro::Task<bool> ask(QWidget* over, const AppLocalizations* texts);

private:
    void refresh() override;

    QString title_;
    QString message_;
    QString confirm_;
    QString cancel_;
};

} // namespace merovin
