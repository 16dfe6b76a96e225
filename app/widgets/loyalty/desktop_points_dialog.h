#pragma once

#include "app/design/widgets/merovin_text_limits.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class MerovinFormSheet;
class MerovinTextController;
class PointsChange;

// Accepts an amount edit only when it is digits with at most one decimal point.
MerovinInputFormatter loyaltyAmountFormatter();

// The desktop points dialog: add, subtract or set the balance by a typed amount. A subtraction is capped at
// the balance; it closes after a success and keeps the mode and amount after a failure, with a notice.
class DesktopPointsDialog : public QWidget {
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
    void rebuild();

    PointsChange* change_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<MerovinFormSheet> sheet_;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
};

} // namespace merovin
