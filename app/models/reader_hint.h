#pragma once

#include <QMetaType>
#include <QString>

namespace merovin {

// Short messages for the person at the desk, raised from reader events and restarts.
enum class ReaderHint {
    holdPhoneStill,
    readFailedTryAgain,
    unlockPhoneAndRetry,
    cardParked,
    phoneWithoutPass,
    reconnecting,
    recovered,
};

QString readerHintName(ReaderHint hint);

} // namespace merovin

Q_DECLARE_METATYPE(merovin::ReaderHint)
