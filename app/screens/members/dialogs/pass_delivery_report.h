#pragma once

#include "app/models/member_record.h"
#include "app/models/phone_delivery.h"
#include "app/screens/members/members_screen_services.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace merovin {

// What a pass's phone delivery is reported for: the pass (its `id`, and `customFields` for the phone),
// its member, and the text of what was done.
struct PassDeliveryReport {
    std::optional<PhoneDelivery> delivery;
    MemberRecord member;
    firestore::Map pass;
    QString doneText;
    bool sayDoneWhenHeld = true;
};

// Offers to verify the number a pass was held back for and sends the pass again once it is verified, then
// shows the delivery's snack bar over the opener; nothing once the opener has gone.
QCoro::Task<> reportPassDelivery(QPointer<QWidget> opener, PassDeliveryReport report, MembersScreenServices services);

} // namespace merovin
