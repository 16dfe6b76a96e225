#pragma once

#include "platform/async/local_zone.h"
#include "platform/json/document_value.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

// ISO-8601 date or date-time ("2025-01-05", "2025-01-05T10:00:00.123456+01:00", "...Z", a blank for the
// "T"); a text without an offset is wall time of `zone`. The result is in `zone`; none when malformed.
std::optional<QDateTime> parseIsoDateTime(const QString& text, const LocalZone& zone);

// The readers of the dates stored on passes; each answers a local date-time in `zone`, or none.
// Expiry reader: integers (ten digits: epoch seconds, else milliseconds) and integer texts, ISO texts,
// year-month-day texts at local midnight; none, "" and "-" give no date.
std::optional<QDateTime> readPassExpiryDate(const firestore::Value* value, const LocalZone& zone);
// Start reader: ISO texts, year-month-day texts, integer texts or integers of epoch milliseconds; "" and
// "-" fail like any unreadable value (`error` then says why).
std::optional<QDateTime> readPassStartDate(const firestore::Value* value, const LocalZone& zone,
                                           QString* error = nullptr);
// Update reader: an integer of epoch milliseconds, else the value's text form as ISO-8601.
std::optional<QDateTime> readPassUpdateDate(const firestore::Value* value, const LocalZone& zone);

// The value's text form as the status rule compares it (strings as they are, numbers in decimal,
// booleans "true"/"false"); none for other kinds.
std::optional<QString> passValueText(const firestore::Value* value);

} // namespace merovin
