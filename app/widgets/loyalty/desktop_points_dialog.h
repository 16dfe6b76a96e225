#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() needs the complete type
#include "app/design/widgets/merovin_text_limits.h"
#include "app/design/widgets/sheet_base.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>

namespace merovin {

class AppLocalizations;
class MerovinButton;
class MerovinTextController;
class MerovinTextField;
class PointsChange;

// Accepts an amount edit only when it is digits with at most one decimal point.
MerovinInputFormatter loyaltyAmountFormatter();

// The desktop points dialog: add, subtract or set the balance by a typed amount. A subtraction is capped at
// the balance; it closes after a success and keeps the mode and amount after a failure, with a notice. Its
// rows are kept by key, so choosing a mode keeps the keyboard focus.
class DesktopPointsDialog : public SheetBase {
    Q_OBJECT
public:
    // onApply sends (mode, amount) and answers the new balance; it throws on failure.
    DesktopPointsDialog(firestore::Map pass, std::function<QCoro::Task<double>(QString mode, double amount)> onApply,
                        QWidget* parent = nullptr);
    ~DesktopPointsDialog() override;

    const QString& mode() const;
    void setMode(const QString& mode);
    MerovinTextController* amount() const;
    double current() const;
    bool busy() const;
    bool failed() const;
    void apply();

private:
    const AppLocalizations* catalogue() const;
    void refresh() override;
    void follow();

    PointsChange* change_;
    MerovinTextField* field_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
};

} // namespace merovin
