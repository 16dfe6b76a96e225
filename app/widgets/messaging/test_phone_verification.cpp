/*
 * Drives a phone verification as a small state machine whose view follows from a pending number
 * and the holder's list. Sending, verifying and removing all go through run(), which admits one
 * request at a time, turns a thrown failure into error text and emits changed() before and after.
 * A successful send stores the pending number and starts the cooldown; a successful verification
 * emits verified() and leaves the pending number in place.
 */
#include "app/widgets/messaging/test_phone_verification.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "platform/async/scope_link.h"

#include <QRegularExpression>

namespace merovin {

namespace {

// The request's failure, or none; a cancelled request passes on.
QCoro::Task<std::optional<QString>> failureOf(std::function<QCoro::Task<>()> request, const AppLocalizations* texts)
{
    // request is a by-value parameter, so the closure and what it captured stay alive in this
    // coroutine's frame while the request is suspended.
    try {
        co_await request();
    } catch (const std::exception& failure) {
        co_return TestPhonesHolder::failureText(*texts, failure);
    }
    co_return std::nullopt;
}

} // namespace

TestPhoneVerification::TestPhoneVerification(TestPhonesHolder& api, const AppLocalizations& texts,
                                             const QString& initialNumber, std::optional<QString> locale,
                                             int cooldownSeconds, Clock& clock, QObject* parent)
    : QObject(parent), api_(api), texts_(texts), clock_(clock), locale_(std::move(locale)),
      cooldownSeconds_(cooldownSeconds), number_(initialNumber)
{
    // Drops leading white space; sendNumber() trims the other end. A number of spaces alone gives
    // end(), and remove() then empties it.
    const auto firstText = std::find_if(number_.begin(), number_.end(), [](QChar c) { return !c.isSpace(); });
    number_.remove(0, static_cast<qsizetype>(firstText - number_.begin()));
    connect(&api_, &TestPhonesHolder::changed, this, &TestPhoneVerification::changed);
}

TestPhoneVerification::View TestPhoneVerification::view() const
{
    // A pending number comes before the full check, so code entry stays even when the list holds
    // three; an absent list counts as not full.
    if (pending_) {
        return View::codeEntry;
    }
    const std::optional<QStringList>& phones = api_.phones();
    return phones && phones->size() >= kMaxTestPhones ? View::full : View::numberEntry;
}

void TestPhoneVerification::setNumber(const QString& number)
{
    number_ = number;
}

bool TestPhoneVerification::setCode(const QString& code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{0,6}$"));
    if (!digits.match(code).hasMatch()) {
        return false;
    }
    code_ = code;
    if (code_.size() == kCodeLength) {
        // While another request runs, verify() returns at once and the code just stays stored.
        verify();
    }
    return true;
}

QString TestPhoneVerification::resendLabel() const
{
    return cooldown_ > 0 ? texts::resend(texts_) + QStringLiteral(" (%1)").arg(cooldown_) : texts::resend(texts_);
}

void TestPhoneVerification::run(std::function<QCoro::Task<>()> request, std::function<void()> finally)
{
    if (busy_) {
        return;
    }
    busy_ = true;
    error_.reset();
    emit changed();
    scope_.start([request = std::move(request), texts = &texts_] { return failureOf(request, texts); },
                 [this, finally = std::move(finally)](const std::optional<QString>& failure) {
                     error_ = failure;
                     busy_ = false;
                     // finally runs before the closing changed(), so listeners see its effect
                     // together with the new error and busy flag.
                     if (finally) {
                         finally();
                     }
                     emit changed();
                 });
}

void TestPhoneVerification::sendNumber()
{
    send(number_.trimmed());
}

void TestPhoneVerification::resend()
{
    if (pending_ && canResend()) {
        send(*pending_);
    }
}

void TestPhoneVerification::send(const QString& phone)
{
    run([this, phone]() -> QCoro::Task<> {
        QCoro::Task<TestPhoneCode> sending = api_.sendCode(phone, locale_);
        const TestPhoneCode answer = co_await std::move(sending);
        if (answer.alreadyVerified) {
            emit verified(answer.phone);
            co_return;
        }
        pending_ = answer.phone;
        code_.clear();
        // The starting count is announced by run()'s closing changed(), as startCooldown() itself
        // emits only from its ticks.
        startCooldown();
    });
}

void TestPhoneVerification::verify()
{
    const QString code = code_.trimmed();
    if (!pending_ || code.isEmpty() || busy_) {
        return;
    }
    const QString phone = *pending_;
    run([this, phone, code]() -> QCoro::Task<> {
        const QString verifiedPhone = co_await api_.verifyCode(phone, code);
        emit verified(verifiedPhone);
    });
}

void TestPhoneVerification::changeNumber()
{
    // Stopped first so that no further tick runs for the number being dropped; number_ is kept for
    // editing.
    cooldownTimer_.cancel();
    pending_.reset();
    cooldown_ = 0;
    code_.clear();
    error_.reset();
    emit changed();
}

void TestPhoneVerification::remove(const QString& phone)
{
    // Tested here as well as in run(), which would return without calling finally and so leave
    // removing_ set.
    if (busy_) {
        return;
    }
    removing_ = phone;
    run([this, phone]() -> QCoro::Task<> { co_await api_.removePhone(phone); }, [this] { removing_.reset(); });
}

void TestPhoneVerification::startCooldown()
{
    cooldownTimer_.cancel();
    cooldown_ = cooldownSeconds_;
    // With 30 the ticks give 29, 28 and so on down to 0 after 30 s, when the timer stops itself; a
    // cooldown of 0 stays 0 through max() and stops at the first tick.
    cooldownTimer_ = clock_.repeating(1000, [this] {
        cooldown_ = std::max(0, cooldown_ - 1);
        if (cooldown_ == 0) {
            cooldownTimer_.cancel();
        }
        emit changed();
    });
}

} // namespace merovin
