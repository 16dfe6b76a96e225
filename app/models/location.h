#pragma once

#include "app/models/camera_config.h"
#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

// The opening hours of one day, "HH:mm" each ("" when unset).
struct DayHours {
    QString start;
    QString end;
    bool operator==(const DayHours&) const = default;
};

// Weekday key ("monday" ... "sunday") to its hours; only open days are present.
using WorkHours = std::map<QString, DayHours>;

// The weekday keys in display and storage order.
const QStringList& weekdayKeys();

// One site of the account as its `locations` document describes it.
struct Location {
    QString id;
    QString name;
    std::optional<QString> address;
    std::optional<QString> businessLocationLabel;
    std::optional<QString> cashRegisterLabel;
    QStringList readerSerialNumbers;
    std::optional<WorkHours> workHours;
    std::optional<QString> timezone;
    std::optional<QString> companyId;
    std::optional<CameraConfig> cameras;

    bool hasReader() const { return !readerSerialNumbers.isEmpty(); }
    bool hasCameras() const { return cameras && cameras->hasStreams(); }

    // Throws DocumentFormatError when a present field has the wrong kind (a non-text name or label, a
    // non-integer created, a non-map day); an unusable cameras map only leaves the cameras out.
    static Location fromFirestore(const firestore::Map& data, const QString& documentId);
    // readerSerialNumbers as texts, trimmed, blanks dropped (duplicates kept); else readerSerialNumber.
    static QStringList parseSerials(const firestore::Map& data);

    bool operator==(const Location&) const = default;
};

// Trimmed, no empty entries (a null counts as empty), each kept at its first occurrence.
QStringList normalizeReaderSerials(const std::vector<std::optional<QString>>& serials);
QStringList normalizeReaderSerials(const QStringList& serials);

} // namespace merovin
