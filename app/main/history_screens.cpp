/*
 * Builds the desk's loyalty history page by packing the account source, the document store and a
 * scan events service into callbacks for a LoyaltyHistoryScreen. That screen sits in a plain
 * container widget, which the desktop frame then wraps. When no context, sign-in state or account
 * source is there, the frame gets an empty widget instead and no services are set up.
 */
#include "app/main/history_screens.h"

#include "app/l10n/screen_texts.h"
#include "app/main/standard_holders.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/loyalty_history_list.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/members/member_details_opener.h"
#include "app/screens/mobile/desktop_loyalty_history_screen.h"
#include "app/screens/mobile/loyalty_history_screen.h"
#include "app/services/mobile/device_id_service.h"
#include "app/services/scan/scan_events_service.h"

#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace merovin {

QWidget* desktopLoyaltyHistoryPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    SignInState* user = context != nullptr ? context->signIn() : nullptr;
    const ScreenTexts texts(nullptr);
    if (user == nullptr || user->accountSource() == nullptr) {
        return new DesktopLoyaltyHistoryScreen(texts->history(), new QWidget());
    }
    auto* container = new QWidget();
    const QPointer<QWidget> guard(container);
    LoyaltyHistoryServices services;
    services.account = user->accountSource();
    firestore::Firestore* db = documentStoreOf(*context);
    // Each call makes a fresh list for the device id it is given and hands it out as a raw
    // pointer; nothing here keeps or deletes it.
    services.history = [db](QString deviceId) { return new LoyaltyHistoryList(std::move(deviceId), db); };
    services.deviceId = [] { return DeviceIdService::getDeviceId(); };
    // Shared ownership keeps the service alive for as long as a copy of the memberForPass callback
    // exists, which is longer than this function runs.
    auto events = std::make_shared<ScanEventsService>(db);
    services.memberForPass = [events](QString passId, QString templateId) {
        return events->memberForPass(passId, templateId);
    };
    services.openMember = [guard](const QString& memberId) {
        // The callback may be run after the container is gone; the QPointer is null by then and
        // the request is dropped.
        if (guard) {
            openMemberDetails(guard, memberId);
        }
    };
    auto* screen = new LoyaltyHistoryScreen(services, container);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(QMargins());
    layout->addWidget(screen);
    return new DesktopLoyaltyHistoryScreen(texts->history(), container);
}

} // namespace merovin
