/*
 * Gives each hint the text of its own enumerator through a switch without a default, so a compiler
 * that warns about unhandled enumerators can point out a new one.
 */
#include "app/models/reader_hint.h"

namespace merovin {

QString readerHintName(ReaderHint hint)
{
    switch (hint) {
    case ReaderHint::holdPhoneStill:
        return QStringLiteral("holdPhoneStill");
    case ReaderHint::readFailedTryAgain:
        return QStringLiteral("readFailedTryAgain");
    case ReaderHint::unlockPhoneAndRetry:
        return QStringLiteral("unlockPhoneAndRetry");
    case ReaderHint::cardParked:
        return QStringLiteral("cardParked");
    case ReaderHint::phoneWithoutPass:
        return QStringLiteral("phoneWithoutPass");
    case ReaderHint::reconnecting:
        return QStringLiteral("reconnecting");
    case ReaderHint::recovered:
        return QStringLiteral("recovered");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return QString();
}

} // namespace merovin
