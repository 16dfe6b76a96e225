#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QDateTime>
#include <QString>
#include <optional>

namespace merovin {

// The `payload` of a back-end activity event.
struct ActivityPayload {
    QString op;
    firestore::Map before;
    firestore::Map after;
    bool completed = false;
    std::optional<QString> reward;

    bool operator==(const ActivityPayload&) const = default;
    // None for a value that is not a map.
    static std::optional<ActivityPayload> fromMap(const firestore::Value* value);
};

// The read model of one scan_events document (an entry of the account's activity log).
struct ScanEvent {
    QString id;
    QString userId;
    QString passId;
    QString templateId;
    std::optional<QString> memberId;
    std::optional<QString> memberName;
    bool isValid = false;
    QString redemptionValue;
    qint64 scanTime = 0;
    QString scanMode;
    std::optional<QString> locationId;
    std::optional<QString> locationName;
    firestore::Map validationDetails;
    QString eventType;
    std::optional<ActivityPayload> payload;
    std::optional<QString> terminalId;
    std::optional<QString> deviceId;
    std::optional<bool> isLoyalty;
    std::optional<QString> walletType;
    std::optional<QString> rejectionReason;

    bool operator==(const ScanEvent&) const = default;
    // Throws Error ("scan_events", "malformed") when a typed field holds a value of another type.
    static ScanEvent fromFirestore(const firestore::Map& data, const QString& id);
    // A copy with the given fields replaced; an absent argument keeps the current value.
    ScanEvent copyWith(std::optional<QString> memberId, std::optional<QString> memberName,
                       std::optional<QString> locationName) const;
    // scanTime as a local date-time of the process zone.
    QDateTime scanDateTime() const;
};

} // namespace merovin
