#pragma once

#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>

namespace merovin {

class MerovinTextController;

// What both points dialogs share: the mode (add, subtract, set), the typed amount, a subtraction capped at the
// balance, and one send at a time that finishes even when the dialog goes first. A failure keeps the mode and
// the amount. UI thread.
class PointsChange : public QObject {
    Q_OBJECT
public:
    // `send` sends (mode, amount); it throws on failure.
    using Send = std::function<QCoro::Task<>(QString mode, double amount)>;

    PointsChange(double balance, Send send, QObject* parent = nullptr);
    ~PointsChange() override;

    double balance() const { return balance_; }
    const QString& mode() const { return mode_; }
    // Ignored while a send runs.
    void setMode(const QString& mode);
    MerovinTextController* amount() const { return amount_; }
    bool busy() const { return busy_; }
    bool failed() const { return failed_; }
    // Whether apply() would send: idle, with an amount typed.
    bool ready() const;
    // Sends the typed amount (a subtraction capped at the balance).
    void apply();

signals:
    // The mode, busy or failed changed.
    void changed();
    // The amount's text changed.
    void amountChanged();
    void applied();
    void refused();

private:
    QCoro::Task<> applying(double amount);

    double balance_ = 0;
    Send send_;
    QString mode_ = QStringLiteral("add");
    MerovinTextController* amount_ = nullptr;
    bool busy_ = false;
    bool failed_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
