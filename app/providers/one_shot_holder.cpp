/*
 * Moves a holder between loading, ready and failed. reload() opens a fresh load scope and hands it
 * to the derived startLoad(), whose end comes back through landed() or failed(). State and failure
 * are set before changed() goes out, so a slot reads a matching pair.
 */
#include "app/providers/one_shot_holder.h"

#include "app/log/log_categories.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOneShot, "merovin.one_shot")

namespace merovin {

LoadFailure LoadFailure::of(std::exception_ptr error)
{
    LoadFailure failure;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        // An error without a code leaves the default one, which failed() logs as "(no code)".
        if (const ErrorCode* code = failureCodeOf(caught)) {
            failure.code = *code;
        }
        failure.kind = failureKind(caught);
        failure.text = friendlyErrorMessage(caught);
    } catch (...) {
        // Synchronous: classifies a caught error.
        failure.text = friendlyErrorMessage(error);
    }
    return failure;
}

OneShotHolder::OneShotHolder(const QString& name, QObject* parent)
    : QObject(parent), name_(name), scope_(name), loads_(scope_, name)
{
}

OneShotHolder::~OneShotHolder() = default;

void OneShotHolder::reload()
{
    TaskScope& fresh = loads_.restart();
    loadStarting();
    state_ = State::loading;
    failure_.reset();
    emit changed();
    // Started after the notice, so even a load that ends at once is seen as loading first.
    startLoad(fresh);
}

void OneShotHolder::landed()
{
    state_ = State::ready;
    failure_.reset();
    emit changed();
}

void OneShotHolder::failed(std::exception_ptr error)
{
    failure_ = LoadFailure::of(error);
    const QString code =
        failure_->code.family.empty() ? QStringLiteral("(no code)") : QString::fromStdString(failure_->code.text());
    qCDebug(lcOneShot).noquote() << name_ << "load failed:" << code;
    state_ = State::failed;
    emit changed();
}

} // namespace merovin
