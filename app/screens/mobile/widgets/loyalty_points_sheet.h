#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() needs the complete type
#include "app/design/widgets/sheet_base.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QWidget>
#include <functional>

namespace merovin {

class AppLocalizations;
class MerovinButton;
class MerovinTextController;
class MerovinTextField;
class PointsChange;

// The compact points sheet: the balance, add / subtract / set tabs, the amount and Confirm. A subtraction is
// capped at the balance; it closes after a success and keeps the mode and amount after a failure, which
// shows a red message bar. Its rows are kept by key, so choosing a mode keeps the keyboard focus.
class LoyaltyPointsSheet : public SheetBase {
    Q_OBJECT
public:
    // onApply sends (mode, amount); it throws on failure.
    LoyaltyPointsSheet(firestore::Map pass, std::function<QCoro::Task<>(QString mode, double amount)> onApply,
                       QWidget* parent = nullptr);
    ~LoyaltyPointsSheet() override;

    const QString& mode() const;
    void setMode(const QString& mode);
    MerovinTextController* amount() const;
    double current() const;
    bool busy() const;
    void apply();

private:
    const AppLocalizations* catalogue() const;
    void refresh() override;
    void follow();

    PointsChange* change_;
    MerovinTextField* field_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    QWidget* chrome_ = nullptr;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
};

} // namespace merovin
