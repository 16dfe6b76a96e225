/*
 * Turns a scan toast into a NotificationRequest; the facility is held through a QPointer, so once
 * it is destroyed the call ends without posting.
 */
#include "app/services/scan/desktop_scan_notifier.h"

#include "platform/os/notification_facility.h"

namespace merovin {

QCoro::Task<> DesktopScanNotifier::show(int id, QString title, QString body, std::optional<ToastAudio>)
{
    if (facility_) {
        NotificationRequest request;
        request.id = id;
        request.title = std::move(title);
        request.body = std::move(body);
        facility_->show(request);
    }
    co_return;
}

} // namespace merovin
