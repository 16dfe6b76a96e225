#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

namespace merovin {

enum class CliReaderEventKind {
    read,
    applePresence,
    connectFailure,
    getUidFailed,
    vasProtocolError,
    cardReadFailed,
    cardParked,
    userIntervention,
    readerOffline,
    readerRecovered,
    phoneDetected,
    readEnded,
};

QString cliReaderEventKindName(CliReaderEventKind kind);

// One thing the bridge saw happen at the reader, from a reply or a diagnostic line.
struct CliReaderEvent {
    CliReaderEventKind kind = CliReaderEventKind::readEnded;
    QDateTime time;
    std::optional<QString> detail;
    std::optional<QString> atr;
    bool isPhone = false;

    // "CliReaderEvent(kind[, detail][, phone])"
    QString toString() const;
};

} // namespace merovin

Q_DECLARE_METATYPE(merovin::CliReaderEvent)
