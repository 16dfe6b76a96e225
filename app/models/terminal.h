#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QMetaType>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

enum class TerminalKind { vtap, zkteco, unknown };

// The wire name ("vtap", "zkteco"; "unknown").
QString terminalKindName(TerminalKind kind);

// One reader on a door.
struct TerminalReader {
    qint64 index = 0;
    std::optional<QString> direction;
    std::optional<QString> model;

    // Maps with a numeric index (cut toward zero), in ascending index order; anything else is skipped.
    static std::vector<TerminalReader> listFrom(const firestore::Value* readers);

    bool operator==(const TerminalReader&) const = default;
};

// A door terminal as its `terminals` document describes it; read leniently, never failing.
struct Terminal {
    // The time since the last check-in under which a controller counts as online.
    static constexpr qint64 kOnlineWindowMs = 90'000;

    QString id;
    TerminalKind kind = TerminalKind::unknown;
    QString serialNumber;
    QString locationId;
    QString label;
    qint64 doorNumber = 1;
    std::vector<TerminalReader> readers;
    std::optional<qint64> lastSeenAt;

    bool hasLiveStatus() const { return kind == TerminalKind::zkteco; }
    // None unless a controller that has checked in; then whether it did so within the window.
    std::optional<bool> isOnline(qint64 nowMs) const;
    // "<kind>:<serial>": shared by all doors of one controller.
    QString deviceKey() const { return terminalKindName(kind) + QLatin1Char(':') + serialNumber; }

    static Terminal fromFirestore(const QString& documentId, const firestore::Map& data);

    bool operator==(const Terminal&) const = default;
};

// Whether `terminal` belongs to the row of `locationId`: for the empty id (doors of no known location)
// when its locationId is not among `knownIds`, else when it equals `locationId`.
bool isDoorAt(const Terminal& terminal, const QString& locationId, const QSet<QString>& knownIds);

} // namespace merovin

Q_DECLARE_METATYPE(merovin::Terminal)
