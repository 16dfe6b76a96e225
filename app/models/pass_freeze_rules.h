#pragma once

#include "platform/async/local_zone.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

// The new dates of a freeze of `days` from `startMs`: validFrom the date of start + days at 00:00, the
// first day the pass is valid again; validUntil the old one + days (exact 24-hour steps), at 23:59:59.999
// of its day with `endOfDay`.
struct FreezeDates {
    QDateTime validFrom;
    QDateTime validUntil;
};
FreezeDates freezeDates(const QDateTime& validUntil, qint64 days, qint64 startMs, bool endOfDay, const LocalZone& zone);

// The check of the freeze duration field.
enum class FreezeDurationCheck { accepted, required, tooLong, invalid };
FreezeDurationCheck checkFreezeDuration(const QString& text);
// The field's message for `text`: none when accepted, else the text given for its check.
struct FreezeDurationMessages {
    QString required;
    QString tooLong;
    QString invalid;
};
std::optional<QString> freezeDurationMessage(const QString& text, const FreezeDurationMessages& messages);
// The field's whole number of days, 0 when it does not read.
qint64 freezeDurationDays(const QString& text);

// What the freeze dialog previews: the freeze from today to the resume date and the new expiry.
struct FreezePreview {
    QDate today;
    QDate resume;
    QDate newExpiry;
    bool operator==(const FreezePreview&) const = default;
};
// None unless the text is a duration the field accepts (1 to 365 days) and the pass's expiry (customFields.validUntil, else
// templateFields.validUntil) reads as epoch milliseconds or ISO-8601.
std::optional<FreezePreview> freezePreviewOf(const firestore::Map& pass, const QString& text, qint64 nowMs,
                                             const LocalZone& zone);

} // namespace merovin
