/*
 * Carries a points change from typed text to a sent request. The text is parsed on demand, the
 * amount is adjusted to the balance and mode, and a coroutine sends it while busy_ turns away mode
 * changes and further sends. The outcome leaves as signals: applied on success, changed and then
 * refused on failure.
 */
#include "app/widgets/loyalty/points_change.h"

#include "app/design/widgets/merovin_text_controller.h"
#include "app/log/log_categories.h"
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_stamp_choice.h"
#include "app/models/loyalty_values.h"
#include "app/utils/exception_text.h"

namespace merovin {

PointsChange::PointsChange(double balance, Send send, QObject* parent)
    : QObject(parent), balance_(balance), send_(std::move(send)), amount_(new MerovinTextController(QString(), this))
{
    connect(amount_, &MerovinTextController::changed, this, &PointsChange::amountChanged);
}

PointsChange::~PointsChange() = default;

void PointsChange::setMode(const QString& mode)
{
    if (busy_ || mode == mode_) {
        return;
    }
    mode_ = mode;
    emit changed();
}

bool PointsChange::ready() const
{
    return !busy_ && loyalty_choice::amountOf(amount_->text()).has_value();
}

void PointsChange::apply()
{
    const std::optional<double> typed = loyalty_choice::amountOf(amount_->text());
    if (!typed || busy_ || !send_) {
        return;
    }
    // The balance is the one given at construction: in subtract mode, 80 typed against a balance
    // of 50 sends 50.
    const double amount = loyalty_figures::pointsAmountToSend(*typed, balance_, mode_);
    scope_.start([this, amount] { return applying(amount); });
}

QCoro::Task<> PointsChange::applying(double amount)
{
    busy_ = true;
    failed_ = false;
    emit changed();
    const QString mode = mode_;
    try {
        // The write finishes even when the dialog goes first.
        auto send = [send = send_, mode, amount] { return send(mode, amount); };
        // Runs in the application's scope rather than in scope_, which belongs to this object. The
        // lambda owns copies of the callback, mode and amount, so the request touches no member
        // here.
        QCoro::Task<> sending = TaskScope::application().run(std::move(send));
        co_await std::move(sending);
        // Cleared before the signal, so a slot connected to applied already reads busy() as false.
        // This path emits no changed.
        busy_ = false;
        emit applied();
        co_return;
    } catch (const std::exception&) {
        qCWarning(lcError).noquote() << QStringLiteral("Points update failed (%1 %2): %3")
                                            .arg(mode, loyalty_values::numberText(amount),
                                                 exceptionText(std::current_exception()));
    }
    // Both flags are final before either signal goes out; a slot on changed or refused sees the
    // same state.
    busy_ = false;
    failed_ = true;
    emit changed();
    emit refused();
}

} // namespace merovin
