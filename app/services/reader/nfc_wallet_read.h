#pragma once

#include "app/models/reader_scan_notice.h"
#include "app/services/reader/unified_vas_result.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

namespace merovin {

// The phone asks its user to choose a pass or unlock.
class SmartTapException : public Error {
public:
    SmartTapException()
        : Error({"reader", "user-choose-pass"},
                "USER_CHOOSE_PASS: Please select your pass on the device and tap again.")
    {
    }
};
// The bridge stayed busy with another command.
class BusyException : public Error {
public:
    BusyException() : Error({"reader", "busy"}, "CLI is busy with another read_pass") {}
};
// The tool reports that no reader is there.
class NoReaderException : public Error {
public:
    NoReaderException() : Error({"reader", "no-reader"}, "Reader disconnected or not available") {}
};

// The process-wide stream of scan notices; never closed.
class ReaderScanNotices : public QObject {
    Q_OBJECT
public:
    static ReaderScanNotices& instance();
    void add(ReaderScanNotice notice) { emit raised(notice); }

signals:
    void raised(merovin::ReaderScanNotice notice);
};

ReaderScanNotices& readerScanNotices();

// A payload with its wallet type ("apple", "google", "physical"), or both none.
using WalletRead = std::pair<std::optional<QString>, std::optional<QString>>;

// One read for the read loop: polls through the facade, picks the Smart Tap record of `collectorId` and
// raises notices for reads without a pass; the collector id text counts as 0 when it is
// no number. Throws SmartTapException, BusyException or NoReaderException.
QCoro::Task<WalletRead> handleMobileWalletNative(std::optional<QString> collectorId);
// Whether a plain read of `uid` came from a phone, from the last read's verdict when it names the same card.
bool physicalReadIsPhone(const QString& uid);
// The verdict of the last plain card read, cleared at the start of every read.
const std::optional<PhysicalReadVerdict>& lastPhysicalReadVerdict();
// Ends the read in flight.
QCoro::Task<> abortNativePolling();

} // namespace merovin
