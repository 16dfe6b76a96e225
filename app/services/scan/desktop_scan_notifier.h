#pragma once

#include "app/services/scan/scan_notifier.h"
#include "platform/os/notification_facility.h"

#include <QPointer>

namespace merovin {

// The validation toasts over the platform's desktop notifications; the sound choice is the system's.
// Without a facility nothing is posted; a facility that refuses the post throws.
class DesktopScanNotifier final : public ScanNotifier {
public:
    explicit DesktopScanNotifier(NotificationFacility* facility) : facility_(facility) {}
    QCoro::Task<> show(int id, QString title, QString body, std::optional<ToastAudio> audio) override;

private:
    QPointer<NotificationFacility> facility_;
};

} // namespace merovin
