/*
 * Maps a sound preference to the audio of a Windows toast: toastAudioFor settles silence, and
 * windowsNotificationSound turns a name into an event source.
 */
#include "app/services/scan/notification_sound.h"

#include <QRegularExpression>

namespace merovin {

namespace {

const QString kDefault = QStringLiteral("ms-winsoundevent:Notification.Default");

} // namespace

QString windowsNotificationSound(const QString& name)
{
    if (name == QLatin1String("mail")) {
        return QStringLiteral("ms-winsoundevent:Notification.Mail");
    }
    if (name == QLatin1String("reminder")) {
        return QStringLiteral("ms-winsoundevent:Notification.Reminder");
    }
    if (name == QLatin1String("sms")) {
        return QStringLiteral("ms-winsoundevent:Notification.SMS");
    }
    // The anchors and the range 1 to 10 turn away "alarm0" or "call11", which then get the
    // default. "alarm3" is captured as "alarm" and "3" and gives a source ending in
    // "Looping.Alarm3".
    static const QRegularExpression looping(QStringLiteral("^(alarm|call)([1-9]|10)$"));
    const auto match = looping.match(name);
    if (match.hasMatch()) {
        const QString kind =
            match.captured(1) == QLatin1String("alarm") ? QStringLiteral("Alarm") : QStringLiteral("Call");
        return QStringLiteral("ms-winsoundevent:Notification.Looping.") + kind + match.captured(2);
    }
    return kDefault;
}

ToastAudio toastAudioFor(const QString& soundPreference)
{
    if (soundPreference == QLatin1String("none")) {
        return {kDefault, true};
    }
    return {windowsNotificationSound(soundPreference), false};
}

} // namespace merovin
