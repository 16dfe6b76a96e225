#include "app/screens/reader/reader_messages.h"

#include "app/l10n/app_localizations.h"

namespace merovin {

std::optional<ReaderMessage> readerHintMessage(const AppLocalizations& texts, ReaderHint hint)
{
    switch (hint) {
    case ReaderHint::holdPhoneStill:
        return ReaderMessage{QStringLiteral("holdPhoneStill"), texts.readerHoldPhoneUntilBeep()};
    case ReaderHint::readFailedTryAgain:
        return ReaderMessage{QStringLiteral("readFailed"), texts.readerReadFailedTryAgain()};
    case ReaderHint::unlockPhoneAndRetry:
        return ReaderMessage{QStringLiteral("unlockPhone"), texts.readerUnlockPhoneAndRetry()};
    case ReaderHint::cardParked:
        return ReaderMessage{QStringLiteral("cardParked"), texts.readerItemLeftOnReader(), MerovinToastTone::warning,
                             8000};
    case ReaderHint::phoneWithoutPass:
        return ReaderMessage{QStringLiteral("phoneWithoutPass"), texts.readerPhoneWithoutPass(), MerovinToastTone::info,
                             6000};
    case ReaderHint::reconnecting:
    case ReaderHint::recovered:
        break;
    }
    return std::nullopt;
}

ReaderMessage readerNoticeMessage(const AppLocalizations& texts, ReaderScanNotice notice)
{
    if (notice == ReaderScanNotice::googleReadWithoutPassId) {
        return ReaderMessage{QStringLiteral("googleNoPassId"), texts.readerGooglePassNotRecognized(),
                             MerovinToastTone::warning};
    }
    return ReaderMessage{QStringLiteral("readFailed"), texts.readerCardReadFailed()};
}

bool ReaderMessageDebounce::admit(const QString& key, qint64 nowMs)
{
    if (lastKey_ == key && nowMs - lastAtMs_ < kWindowMs) {
        return false;
    }
    lastKey_ = key;
    lastAtMs_ = nowMs;
    return true;
}

} // namespace merovin
