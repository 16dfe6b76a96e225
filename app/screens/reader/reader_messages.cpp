#include "app/screens/reader/reader_messages.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/reader_texts.h"

namespace merovin {

std::optional<ReaderMessage> readerHintMessage(const AppLocalizations& texts, ReaderHint hint)
{
    switch (hint) {
    case ReaderHint::holdPhoneStill:
        return ReaderMessage{QStringLiteral("holdPhoneStill"), texts::readerHoldPhoneUntilBeep(texts)};
    case ReaderHint::readFailedTryAgain:
        return ReaderMessage{QStringLiteral("readFailed"), texts::readerReadFailedTryAgain(texts)};
    case ReaderHint::unlockPhoneAndRetry:
        return ReaderMessage{QStringLiteral("unlockPhone"), texts::readerUnlockPhoneAndRetry(texts)};
    case ReaderHint::cardParked:
        return ReaderMessage{QStringLiteral("cardParked"), texts::readerItemLeftOnReader(texts),
                             MerovinToastTone::warning, 8000};
    case ReaderHint::phoneWithoutPass:
        return ReaderMessage{QStringLiteral("phoneWithoutPass"), texts::readerPhoneWithoutPass(texts),
                             MerovinToastTone::info, 6000};
    case ReaderHint::reconnecting:
    case ReaderHint::recovered:
        break;
    }
    return std::nullopt;
}

ReaderMessage readerNoticeMessage(const AppLocalizations& texts, ReaderScanNotice notice)
{
    if (notice == ReaderScanNotice::googleReadWithoutPassId) {
        return ReaderMessage{QStringLiteral("googleNoPassId"), texts::readerGooglePassNotRecognized(texts),
                             MerovinToastTone::warning};
    }
    return ReaderMessage{QStringLiteral("readFailed"), texts::readerCardReadFailed(texts)};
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
