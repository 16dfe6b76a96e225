#pragma once

#include "app/design/widgets/merovin_text_limits.h"
#include "platform/async/task_scope.h"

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

    const QString& mode() const { return mode_; }
    void setMode(const QString& mode);
    MerovinTextController* amount() const { return amount_.get(); }
    double current() const { return current_; }
    bool busy() const { return busy_; }
    bool failed() const { return failed_; }
    void apply();

private:
    const AppLocalizations* catalogue() const;
    void rebuild();
    QCoro::Task<> applying(double amount);

    std::function<QCoro::Task<double>(QString, double)> onApply_;
    double current_ = 0;
    QString mode_ = QStringLiteral("add");
    std::unique_ptr<MerovinTextController> amount_;
    bool busy_ = false;
    bool failed_ = false;
    QVBoxLayout* layout_ = nullptr;
    QPointer<MerovinFormSheet> sheet_;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

} // namespace merovin
