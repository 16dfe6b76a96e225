#pragma once

#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QObject>
#include <QString>
#include <QtCore/qtmetamacros.h>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace merovin {

class AppLocalizations;
class TestPhonesHolder;

// The state of verifying one number as a test phone: number entry, code entry once a code went out, or
// the full list at three verified numbers. One request at a time; the resend waits out a cooldown counted
// down in whole seconds on the clock; results that come after it went are dropped.
class TestPhoneVerification : public QObject {
    Q_OBJECT
public:
    enum class View { full, numberEntry, codeEntry };
    static constexpr int kCodeLength = 6;
    static constexpr int kMaxTestPhones = 3;

    TestPhoneVerification(TestPhonesHolder& api, const AppLocalizations& texts, const QString& initialNumber,
                          std::optional<QString> locale, int cooldownSeconds, Clock& clock = Clock::instance(),
                          QObject* parent = nullptr);

    View view() const;
    const QString& number() const { return number_; }
    void setNumber(const QString& number);
    const QString& code() const { return code_; }
    // Takes digits only, at most six; a refused text leaves the code as it was. The sixth digit verifies.
    bool setCode(const QString& code);
    const std::optional<QString>& pending() const { return pending_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& error() const { return error_; }
    int cooldown() const { return cooldown_; }
    const std::optional<QString>& removing() const { return removing_; }
    // "Resend", with the seconds left in brackets while the cooldown runs.
    QString resendLabel() const;
    bool canResend() const { return !busy_ && cooldown_ == 0; }

    // Sends a code to the trimmed number field.
    void sendNumber();
    void resend();
    void verify();
    void changeNumber();
    void remove(const QString& phone);

signals:
    void changed();
    // The number is verified (or was already): the verification is done.
    void verified(const QString& phone);

private:
    // Runs one request unless one is running; its failure becomes the error text.
    void run(std::function<QCoro::Task<>()> request, std::function<void()> finally = {});
    void send(const QString& phone);
    void startCooldown();

    TestPhonesHolder& api_;
    const AppLocalizations& texts_;
    Clock& clock_;
    std::optional<QString> locale_;
    int cooldownSeconds_;
    QString number_;
    QString code_;
    std::optional<QString> pending_;
    bool busy_ = false;
    std::optional<QString> error_;
    int cooldown_ = 0;
    std::optional<QString> removing_;
    TimerHandle cooldownTimer_;
    TaskScope scope_{this};
};

} // namespace merovin
