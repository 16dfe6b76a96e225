/*
 * Reads the UID of one card and hands it to a callback, showing either a scan button or the last
 * UID. A scan borrows the reader's card callback, waits on a shared completion that a read, Cancel
 * or the time limit ends, and then puts the earlier callback back. That must happen on every path,
 * even when the widget is gone, so the clean-up avoids members until cancellation has been ruled
 * out.
 */
#include "app/screens/reader/nfc_scanner.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/providers/card_reader_provider.h"
#include "app/screens/reader/card_enrolment_rule.h"
#include "app/screens/reader/reader_resources.h"
#include "app/screens/reader/reader_screen_metrics.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"

#include <QVBoxLayout>
#include <string>

namespace merovin {

// One scan's wait for a UID; ended by a read, Cancel, the time-out or the view going.
struct NfcScanner::Wait {
    Completion<QString> uid;
};

namespace {

// A wait that ended without a read; the text is the one shown.
std::exception_ptr scanEnded(const std::string& text)
{
    return std::make_exception_ptr(Error({"nfc_scan", "ended"}, text));
}

} // namespace

NfcScanner::NfcScanner(std::function<void(const QString& uid)> onScanned, NfcScannerServices services, QWidget* parent)
    : QWidget(parent), onScanned_(std::move(onScanned)), services_(std::move(services)), layout_(new QVBoxLayout(this))
{
    ensureReaderResources();
    setObjectName(QStringLiteral("nfc-scanner"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // Must come before refresh(), which uses the widgets created here without checking them.
    build();
    refresh();
}

NfcScanner::~NfcScanner() = default;

void NfcScanner::startScan()
{
    // One scan at a time: a second would save the first one's callback as the one to restore.
    if (scanning_) {
        return;
    }
    scope_.start([this] { return scan(); });
}

QCoro::Task<> NfcScanner::scan()
{
    const ScreenTexts t(nullptr);
    scanning_ = true;
    // Cleared at the start, so a rescan that fails ends in the idle view rather than showing the
    // old UID.
    uid_.reset();
    refresh();
    QPointer<CardReaderProvider> reader = services_.reader;
    if (!reader || !reader->isConnected()) {
        scanning_ = false;
        refresh();
        MerovinToastOptions options;
        options.title = texts::readerNotConnected(*t);
        options.tone = MerovinToastTone::warning;
        showMerovinToast(this, texts::connectReaderFirst(*t), options);
        co_return;
    }
    // Saved before it is replaced, so that reads can go back to their previous receiver
    // afterwards.
    const CardReaderProvider::CardReadCallback kept = reader->onCardRead();
    auto wait = std::make_shared<Wait>();
    wait_ = wait;
    std::function<bool(const QString&)> isPhone = services_.physicalReadIsPhone;
    if (!isPhone) {
        isPhone = [](const QString& uid) { return CardReaderProvider::physicalReadIsPhone(uid); };
    }
    QPointer<QWidget> toastContext(window());
    // Captures no this, because the reader may call it after the widget has gone. The wait is
    // shared, and the reader and the toast's window are guarded pointers.
    reader->setOnCardRead([wait, reader, isPhone, toastContext](const QString& payload, const std::optional<QString>&) {
        // A card tapped after the wait has ended is ignored, so it cannot replace the first
        // result.
        if (wait->uid.isCompleted() || !reader) {
            return;
        }
        // An unsuitable read, such as a phone, only shows a toast and leaves the wait open, so the
        // user can try another card within the same time limit. Both outcomes tell the reader that
        // processing is complete.
        if (isEnrollableCardRead(reader->lastWalletType(), payload, isPhone(payload))) {
            reader->markCardProcessingComplete();
            wait->uid.complete(payload);
            return;
        }
        if (toastContext) {
            showMerovinToast(toastContext, texts::readerEnrollNotACard(*ScreenTexts(nullptr)));
        }
        reader->markCardProcessingComplete();
    });
    auto closer = std::make_shared<MerovinSheetCloser>();
    MerovinProgressSheetOptions progress;
    progress.message = texts::tapNfcCardOnReader(*t);
    const QString cancelled = texts::scanningCancelled(*t);
    // The sheet keeps the closer alive through its cancel action.
    progress.onCancel = [wait, cancelled, closer] { wait->uid.fail(scanEnded(cancelled.toStdString())); };
    // Runs as a task of its own, so the wait below starts while the sheet is open; the closer is
    // what ends it later.
    scope_.start([this, closer, title = texts::scanningNfcTag(*t), progress] {
        return showMerovinProgressSheet(this, closer.get(), title, progress);
    });

    Clock& clock = services_.clock != nullptr ? *services_.clock : Clock::instance();
    std::optional<QString> uid;
    std::optional<QString> failure;
    try {
        uid = co_await withTimeout(wait->uid.wait(), kScanTimeoutMs, clock);
    } catch (const TimeoutError&) {
        failure = QStringLiteral("Exception: ") + texts::scanningTimedOut(*t);
    } catch (const Error& error) {
        failure = QString::fromUtf8(error.what());
    } catch (const TaskCancelled&) {
        // The view has gone: the reads still go back and the sheet still closes, below.
    }
    // A wait the time limit ended is ended too, so nothing stays suspended on it.
    wait->uid.fail(scanEnded("scan ended"));
    // Reads go back to the shell however the wait ended.
    if (reader) {
        reader->setOnCardRead(kept);
    }
    // Members may be touched only while the scope is alive. The local copies of wait, reader, kept
    // and closer serve the steps that run either way.
    if (!ScopeLink::current().isCancelled()) {
        // Before the sheet goes, so that the focus it gives back lands on a button that takes it.
        wait_.reset();
        scanning_ = false;
        if (uid) {
            uid_ = uid;
        }
        refresh();
    }
    closer->close();
    ScopeLink::current().throwIfCancelled(); // the view has gone: the reads are back, nothing else to do
    MerovinToastOptions options;
    if (uid) {
        // The receiver gets the UID before the success toast, and only for a completed read; a
        // time-out or Cancel ends in the error toast below.
        if (onScanned_) {
            onScanned_(*uid);
        }
        options.tone = MerovinToastTone::success;
        showMerovinToast(this, texts::nfcTagScannedSuccessfully(*t, *uid), options);
        co_return;
    }
    options.tone = MerovinToastTone::error;
    showMerovinToast(this, texts::failedToScanNfcTag(*t, failure.value_or(QString())), options);
}

// Creates both views once; refresh() later only switches between them, so handlers and object
// names stay in place.
void NfcScanner::build()
{
    const ScreenTexts t(nullptr);
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(new MerovinText(texts::nfcTagUid(*t), merovinFont(MerovinFontRole::labelStrong),
                                      palette::color(palette::kSecondary)));
    column->addSpacing(m.scannerGap);
    const MerovinIcon nfc = MerovinIcon::filled(QStringLiteral("nfc"));

    idle_ = new QWidget();
    auto* idle = new QVBoxLayout(idle_);
    idle->setContentsMargins(QMargins());
    idle->setSpacing(0);
    scan_ = MerovinButton::secondary(
        texts::scanNfcTag(*t), [this] { startScan(); }, MerovinButtonSize::regular, nfc);
    scan_->setObjectName(QStringLiteral("nfc-scanner-scan"));
    idle->addWidget(scan_, 0, Qt::AlignLeft);
    idle->addSpacing(m.scannerGap);
    idle->addWidget(new MerovinText(texts::tapNfcCardToGetUid(*t), merovinFont(MerovinFontRole::caption),
                                    palette::color(palette::kSecondary), 0));
    column->addWidget(idle_);

    rescan_ = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("refresh")), texts::scanNfcTag(*t),
                                    [this] { startScan(); });
    rescan_->setObjectName(QStringLiteral("nfc-scanner-rescan"));
    MerovinInfoRowData data;
    data.label = texts::scannedTagUid(*t);
    data.mono = true;
    data.icon = nfc;
    data.action = rescan_;
    auto* box = new MerovinBox(palette::color(palette::kLine), palette::color(palette::kLine), 1, m.scannerBoxRadius);
    box->setObjectName(QStringLiteral("nfc-scanner-uid"));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(QMargins());
    uidRow_ = new MerovinInfoRow(data);
    inner->addWidget(uidRow_);
    scanned_ = box;
    column->addWidget(scanned_);
    layout_->addWidget(content);
}

void NfcScanner::refresh()
{
    scan_->setBusy(scanning_);
    // An empty handler while scanning takes the action off the button.
    rescan_->setOnPressed(scanning_ ? std::function<void()>() : [this] { startScan(); });
    uidRow_->setValue(uid_.value_or(QString()));
    // Exactly one view is visible. During a rescan uid_ is empty, so the idle view with its busy
    // button replaces the UID box.
    idle_->setVisible(!uid_);
    scanned_->setVisible(uid_.has_value());
}

} // namespace merovin
