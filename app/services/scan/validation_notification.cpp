/*
 * Shows the toast for a finished validation in two stages. Sound, title and id are prepared first,
 * and an exception there ends the call with no toast. Then the notifier is awaited once with the
 * chosen audio and, if that throws, once more without audio. Errors end in the log, except
 * cancellation while a toast is awaited, which goes on to the caller.
 */
#include "app/services/scan/validation_notification.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/log/log_categories.h"
#include "app/services/scan/notification_sound.h"
#include "app/services/scan/scan_notifier.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/prefs/preferences.h"

#include <QDebug>
#include <QRandomGenerator>

namespace merovin {

QCoro::Task<> showValidationNotification(bool showNotifications, bool isValid, QString message,
                                         const AppLocalizations* l10n, std::shared_ptr<Preferences> preferences,
                                         ScanNotifier* notifier, std::function<int()> randomId)
{
    if (!showNotifications) {
        qCDebug(lcScan).noquote() << "Notifications disabled: showNotifications is FALSE";
        co_return;
    }
    if (!notifier) {
        co_return;
    }
    int id = 0;
    QString title;
    ToastAudio audio;
    try {
        // preferences must not be null by here: a null pointer raises no exception that the catch
        // below could take.
        const QString sound = isValid ? preferences->getString(QStringLiteral("validPassSound")).value_or("reminder")
                                      : preferences->getString(QStringLiteral("invalidPassSound")).value_or("alarm6");
        audio = toastAudioFor(sound);
        title = isValid ? (l10n ? texts::passValid(*l10n) : QStringLiteral("Pass Valid"))
                        : (l10n ? texts::invalidPass(*l10n) : QStringLiteral("Invalid Pass"));
        // Ids drawn here run from 0 to 99999; a caller that needs a predictable id passes
        // randomId.
        id = randomId ? randomId() : static_cast<int>(QRandomGenerator::global()->bounded(100'000));
        qCDebug(lcScan).noquote() << "Showing notification with ID: " + QString::number(id);
    } catch (...) {
        // Synchronous: no await in its try.
        qCDebug(lcScan).noquote() << "Error preparing notification: " + exceptionText(std::current_exception());
        co_return;
    }
    bool failed = false;
    try {
        QCoro::Task<> showing = notifier->show(id, title, message, audio);
        co_await std::move(showing);
    } catch (...) {
        // Swallowing a cancellation would let the cancelled task run on into the fallback toast.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCDebug(lcScan).noquote() << "Error in show() method: " + exceptionText(std::current_exception());
        // C++ allows no co_await inside a catch handler, so the failure is kept in a flag and the
        // fallback is awaited after it.
        failed = true;
    }
    if (!failed) {
        co_return;
    }
    try {
        // The fallback takes the next id, so 41 is followed by 42 and the two attempts never share
        // one. It reuses the title and message prepared above.
        QCoro::Task<> showing = notifier->show(id + 1, title, message, std::nullopt);
        co_await std::move(showing);
        qCDebug(lcScan).noquote() << "Fallback notification attempted";
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCDebug(lcScan).noquote() << "Fallback notification also failed: " + exceptionText(std::current_exception());
    }
}

} // namespace merovin
