/*
 * Turns one poll of the VAS facade into what the read loop needs: a payload with its wallet type,
 * an exception, or an empty pair. Failure codes are sorted first, then successful reads by
 * platform. A physical read also leaves a verdict in process-wide state, which
 * physicalReadIsPhone() consults afterwards, so that question belongs between this read and the
 * start of the next. Reads that yield no pass can additionally raise a notice on the shared
 * ReaderScanNotices object.
 */
#include "app/services/reader/nfc_wallet_read.h"

#include "app/log/log_categories.h"
#include "app/models/phone_read.h"
#include "app/services/reader/acsvas_service.h"

#include <QDebug>
#include <QStringList>

namespace merovin {

namespace {

// Shared by every caller in the process: cleared when a read starts, set when a physical read
// succeeds, so it stays empty after a wallet read or a failure.
std::optional<PhysicalReadVerdict> lastVerdict;

QString listText(const QStringList& items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The sample is the first non-empty item payload across the records, else the payload of the
// result itself, cut to 32 characters to keep the line short.
QString googleWithoutPassIdLine(const UnifiedVasResult& result)
{
    QStringList collectors;
    QStringList serviceTypes;
    QString sample;
    for (const auto& record : result.records) {
        collectors << QString::number(record.collectorId);
        for (const auto& [type, payload] : record.items) {
            if (!serviceTypes.contains(type)) {
                serviceTypes << type;
            }
            if (sample.isEmpty() && !payload.isEmpty()) {
                sample = payload;
            }
        }
    }
    if (sample.isEmpty()) {
        sample = result.payload.value_or(QString());
    }
    return QStringLiteral("google read without pass id (records=") + QString::number(result.records.size()) +
           QStringLiteral(", collectorIds=") + listText(collectors) + QStringLiteral(", serviceTypes=") +
           listText(serviceTypes) + QStringLiteral(", first32=") + sample.left(32) + QLatin1Char(')');
}

// Upper-case codes that end as an empty read without a warning. Some also have an exact-case
// branch in handleMobileWalletNative(): "BUSY" throws there, while "busy" misses that test and is
// matched here after upper-casing.
const QStringList kQuietCodes = {
    QStringLiteral("NO_CARD"),     QStringLiteral("NO_ERROR"),          QStringLiteral("TIMEOUT"),
    QStringLiteral("ABORTED"),     QStringLiteral("USER_INTERVENTION"), QStringLiteral("BUSY"),
    QStringLiteral("READER_BUSY"), QStringLiteral("RESTARTING"),        QStringLiteral("COOLDOWN"),
    QStringLiteral("NO_READER"),   QStringLiteral("DISPOSED"),
};

} // namespace

ReaderScanNotices& ReaderScanNotices::instance()
{
    static ReaderScanNotices notices;
    return notices;
}

ReaderScanNotices& readerScanNotices()
{
    return ReaderScanNotices::instance();
}

const std::optional<PhysicalReadVerdict>& lastPhysicalReadVerdict()
{
    return lastVerdict;
}

QCoro::Task<WalletRead> handleMobileWalletNative(std::optional<QString> collectorIdText)
{
    lastVerdict.reset();
    bool numeric = false;
    // " 123 " gives 123; "12a", an empty text and no text give 0.
    const qint64 parsed = collectorIdText ? collectorIdText->trimmed().toLongLong(&numeric) : 0;
    const qint64 collectorId = numeric ? parsed : 0;

    const UnifiedVasResult result = co_await ACSVasService::detectAndGetData();
    if (!result.success) {
        const QString code = result.error.value_or(QStringLiteral("unknown"));
        if (code == QLatin1String("USER_INTERVENTION")) {
            throw SmartTapException();
        }
        if (code == QLatin1String("BUSY")) {
            throw BusyException();
        }
        // These codes mean the poll was stopped or held off, not that a card failed, so the loop
        // gets an empty read and can poll again.
        if (code == QLatin1String("ABORTED") || code == QLatin1String("RESTARTING") ||
            code == QLatin1String("COOLDOWN")) {
            co_return WalletRead{};
        }
        if (code == QLatin1String("NO_READER")) {
            throw NoReaderException();
        }
        const QString upper = code.toUpper();
        if (upper == QLatin1String("CARD_READ_FAILED")) {
            qCInfo(lcScan).noquote() << QStringLiteral("card detected but not read (card_read_failed)");
            readerScanNotices().add(ReaderScanNotice::cardReadFailed);
        } else if (upper == QLatin1String("CARD_PARKED")) {
            qCInfo(lcScan).noquote() << QStringLiteral("card or phone left on the reader (card_parked)");
        } else if (!kQuietCodes.contains(upper)) {
            qCWarning(lcError).noquote() << QStringLiteral("VAS: ") + code + QStringLiteral(" - ") +
                                                result.payload.value_or(QString());
        }
        co_return WalletRead{};
    }
    if (result.platform == QLatin1String("apple")) {
        co_return WalletRead{result.payload, QStringLiteral("apple")};
    }
    if (result.platform == QLatin1String("google") || result.platform == QLatin1String("android")) {
        const auto passId = result.getPayload(collectorId);
        // getPayload() has already fallen back to the first record when no collector id matched. A
        // notice therefore means that even this gave no pass id although the phone sent something;
        // a read with no records and no payload passes silently.
        if ((!passId || passId->isEmpty()) &&
            (!result.records.empty() || !result.payload.value_or(QString()).isEmpty())) {
            qCInfo(lcScan).noquote() << googleWithoutPassIdLine(result);
            readerScanNotices().add(ReaderScanNotice::googleReadWithoutPassId);
        }
        // An empty pass id becomes none, but the type stays "google", so the caller can still tell
        // this from no read.
        co_return WalletRead{passId && !passId->isEmpty() ? passId : std::nullopt, QStringLiteral("google")};
    }
    if (result.platform == QLatin1String("physical")) {
        lastVerdict = physicalReadVerdictOf(result);
        co_return WalletRead{result.uid, QStringLiteral("physical")};
    }
    co_return WalletRead{};
}

bool physicalReadIsPhone(const QString& uid)
{
    // The UID check keeps an older card's verdict from being applied to this one. Without a match
    // the UID alone decides, as no ATR is known for it.
    if (lastVerdict && sameUid(lastVerdict->uid, uid)) {
        return lastVerdict->isPhone || isPhoneLikeRead(uid, lastVerdict->atr);
    }
    return isPhoneLikeRead(uid);
}

QCoro::Task<> abortNativePolling()
{
    co_await ACSVasService::abort();
}

} // namespace merovin
