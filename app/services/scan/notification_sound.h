#pragma once

#include <QString>

namespace merovin {

// The options of a scan toast: only its audio (never looped).
struct ToastAudio {
    QString source;
    bool silent = false;
    bool operator==(const ToastAudio&) const = default;
};

// The Windows toast audio source for a sound name ("mail", "reminder", "sms", "alarm1".."alarm10",
// "call1".."call10"); "none" and any other name give the default source. Names are compared exactly.
QString windowsNotificationSound(const QString& name);
// The toast audio for a sound preference: silent with the default source for "none".
ToastAudio toastAudioFor(const QString& soundPreference);

} // namespace merovin
