#pragma once

#include "app/models/member_record.h"
#include "app/models/membership_plan.h"
#include "app/models/phone_delivery.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

// The pass the desktop dialogs issue, with the fields their forms collected.
struct DesktopPassRequest {
    firestore::Map customFields;
    firestore::Map templateFields;
    QDateTime expirationDate;
    int initialArrivals = 0;
    QString locale;
    MemberRecord member; // with its document id under `id`
    std::optional<MembershipPlan> plan;
    std::optional<QString> nfcValue;
    QString passType; // "digital" or "physical"
    bool sendFlag = false;
    QString templateId;
    // Sent as the Idempotency-Key when not empty: kept across a dialog's retries, it makes one pass.
    QString idempotencyKey;
};

// What a creation answered: the new pass's id (none when the answer names none) and its phone delivery
// report (none when it gave none).
struct CreatedPass {
    std::optional<QString> id;
    std::optional<PhoneDelivery> delivery;
};

} // namespace merovin
