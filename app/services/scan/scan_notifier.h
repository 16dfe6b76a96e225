#pragma once

#include "app/services/scan/notification_sound.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

// The desktop toast facility the validation notification posts through. `audio` none: the system's
// default toast without platform options. show() fails by throwing.
class ScanNotifier {
public:
    virtual ~ScanNotifier() = default;
    virtual QCoro::Task<> show(int id, QString title, QString body, std::optional<ToastAudio> audio) = 0;
};

} // namespace merovin
