#pragma once

#include "app/models/loyalty_figures.h"
#include "app/models/merovin_status.h"
#include "app/models/pass_arrivals.h"
#include "platform/async/local_zone.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// The items of a pass row's menu, in the order they are listed.
enum class PassMenuItem {
    updateStamps,
    updatePoints,
    unfreeze,
    freeze,
    resend,
    emulate,
    copyPassId,
    invalidate,
    validate
};

// What a pass row depends on besides the pass: today's date, whether the reader can hand a pass over by
// emulation and which loyalty counters the pass's template lets the row change.
struct PassRowContext {
    QDate today;
    const LocalZone* zone = nullptr; // none: the process-wide zone
    bool canEmulate = false;
    LoyaltyFigures loyalty;
};

// The arrivals line under a plan name; red once the used count has reached the maximum.
struct PassArrivalsLine {
    qint64 used = 0;
    qint64 maximum = 0;
    bool usedUp = false;
    bool operator==(const PassArrivalsLine&) const = default;
};

// One row of a member's passes table, derived from the pass record.
struct MemberPassRow {
    QString id;
    bool physical = false;
    MerovinStatus status = MerovinStatus::invalid; // the dot
    MerovinStatus labelStatus = MerovinStatus::invalid;
    bool validFlag = false;
    bool frozen = false;
    bool openEnded = false;
    bool runOut = false;
    std::optional<QString> planName; // none: "-"
    std::optional<PassArrivalsLine> arrivals;
    // customFields.validUntil, else templateFields.validUntil; none: an empty value.
    std::optional<firestore::Value> expiry;
    QString documentUrl; // empty: no document button
    bool renewEnabled = true;
    QList<PassMenuItem> menu;
};

// The row of `pass` on `context`'s day. A pass is open-ended (its expiry "-") when it is a staff pass.
MemberPassRow memberPassRowOf(const firestore::Map& pass, const PassRowContext& context);

} // namespace merovin
