#pragma once

#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace merovin {

class CardReaderProvider;
class Clock;
class MerovinButton;
class MerovinIconButton;
class MerovinInfoRow;

// What the scanner works with; absent ones take the application's.
struct NfcScannerServices {
    QPointer<CardReaderProvider> reader;
    Clock* clock = nullptr;                                      // none: the process-wide clock
    std::function<bool(const QString& uid)> physicalReadIsPhone; // none: the bridge's verdict
};

// Reads the UID of a physical card for a member's pass: borrows the reader's card-read callback for up to
// 30 s behind a progress sheet with Cancel, refuses phones and wallet passes with a hint, and hands the UID
// to `onScanned`. The borrowed callback is given back however the scan ends.
class NfcScanner : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kScanTimeoutMs = 30'000;

    NfcScanner(std::function<void(const QString& uid)> onScanned, NfcScannerServices services = {},
               QWidget* parent = nullptr);
    ~NfcScanner() override;

    bool scanning() const { return scanning_; }
    const std::optional<QString>& scannedUid() const { return uid_; }
    void startScan();

private:
    struct Wait;
    QCoro::Task<> scan();
    void build();
    // Shows the scan state and the UID in place.
    void refresh();

    std::function<void(const QString&)> onScanned_;
    NfcScannerServices services_;
    QVBoxLayout* layout_;
    QWidget* idle_ = nullptr;
    MerovinButton* scan_ = nullptr;
    QWidget* scanned_ = nullptr;
    MerovinInfoRow* uidRow_ = nullptr;
    MerovinIconButton* rescan_ = nullptr;
    bool scanning_ = false;
    std::optional<QString> uid_;
    std::shared_ptr<Wait> wait_;
    TaskScope scope_{this};
};

} // namespace merovin
