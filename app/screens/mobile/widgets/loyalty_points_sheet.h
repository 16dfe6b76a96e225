#pragma once

#include "platform/async/task_scope.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class MerovinButton;
class MerovinTextController;

// The compact points sheet: the balance, add / subtract / set tabs, the amount and Confirm. A subtraction is
// capped at the balance; it closes after a success and keeps the mode and amount after a failure, which
// shows a red message bar.
class LoyaltyPointsSheet : public QWidget {
    Q_OBJECT
public:
    // onApply sends (mode, amount); it throws on failure.
    LoyaltyPointsSheet(firestore::Map pass, std::function<QCoro::Task<>(QString mode, double amount)> onApply,
                       QWidget* parent = nullptr);
    ~LoyaltyPointsSheet() override;

    const QString& mode() const { return mode_; }
    void setMode(const QString& mode);
    MerovinTextController* amount() const { return amount_.get(); }
    double current() const { return current_; }
    bool busy() const { return busy_; }
    void apply();

private:
    const AppLocalizations* catalogue() const;
    void rebuild();
    void follow();
    QCoro::Task<> applying(double amount);

    std::function<QCoro::Task<>(QString, double)> onApply_;
    double current_ = 0;
    QString mode_ = QStringLiteral("add");
    std::unique_ptr<MerovinTextController> amount_;
    bool busy_ = false;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<MerovinButton> confirm_;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

} // namespace merovin
