#pragma once

#include "app/models/stamp_apply_result.h"
#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace merovin::stamp_requests {

// The PATCH bodies of the pass update endpoint, keys in the order the endpoint documents; a pass value
// goes out only when the pass holds it (not null). serialNumber falls back to id, isValid to true.
Json stampBody(const firestore::Map& pass, const QString& operation, int count, bool isTotal, const QString& deviceId,
               const std::optional<QString>& locationId, const QString& ownerId);
// templateFields is the pass's own (or empty) with balance as stored, "0" when there is none.
Json balanceBody(const firestore::Map& pass, const QString& operation, double amount, const QString& deviceId,
                 const QString& ownerId);
Json claimTierBody(const firestore::Map& pass, int threshold, const QString& deviceId, const QString& ownerId);

// "set": the amount, floored at 0; "subtract": current minus amount, floored at 0; else current plus amount.
double fallbackBalance(double amount, double current, const QString& operation);

// A stamp answer read onto a copy of the pass; none when the answer is not an object or its
// stampCollection.totalCollected is not a number.
std::optional<StampApplyResult> stampResultOf(const QByteArray& answer, const firestore::Map& pass,
                                              const firestore::Map* design);
// A claim answer read onto a copy of the pass; none when the answer is not an object.
std::optional<StampApplyResult> claimResultOf(const QByteArray& answer, const firestore::Map& pass,
                                              const firestore::Map* design);
// The applied request whose answer was unreadable: the pass's own counters, unknown.
StampApplyResult unreadResultOf(const firestore::Map& pass, const firestore::Map* design);
// The new balance of a points answer, else computed from the pass's balance.
double balanceResultOf(const QByteArray& answer, const firestore::Map& pass, double amount, const QString& operation);

} // namespace merovin::stamp_requests
