#include "app/screens/reader/shell_reader_feedback.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/providers/card_reader/reader_scan_notice_feed.h"
#include "app/providers/card_reader_provider.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/os/after_next_frame.h"

#include <QDebug>
#include <QWidget>

namespace merovin {

namespace {

constexpr int kPhoneReadToastMs = 6000;
constexpr int kConnectionToastMs = 3000;

std::unique_ptr<AppLocalizations> appTexts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

} // namespace

ShellReaderFeedback::ShellReaderFeedback(CardReaderProvider* reader, QWidget* view, Clock* clock)
    : QObject(view), reader_(reader), view_(view), clock_(clock != nullptr ? *clock : Clock::instance())
{
    connect(&ReaderScanNoticeFeed::instance(), &ReaderScanNoticeFeed::raised, this, &ShellReaderFeedback::onScanNotice);
    if (!reader_) {
        return;
    }
    connect(reader_, &CardReaderProvider::hintRaised, this, &ShellReaderFeedback::onHintEvent);
    connect(&reader_->phoneReadInProgress(), &BoolNotifier::changed, this, &ShellReaderFeedback::onPhoneReadChanged);
    // The state at the start is remembered, not announced.
    announced_ = reader_->isConnected();
    connect(reader_, &CardReaderProvider::changed, this, &ShellReaderFeedback::onReaderStatusChanged);
}

ShellReaderFeedback::~ShellReaderFeedback()
{
    phoneToast_.close();
}

void ShellReaderFeedback::onHintEvent(ReaderHint hint)
{
    // The card-read handler raises this one itself from the read.
    if (hint == ReaderHint::phoneWithoutPass) {
        return;
    }
    onReaderHint(hint);
}

void ShellReaderFeedback::onReaderHint(ReaderHint hint)
{
    if (const std::optional<ReaderMessage> message = readerHintMessage(*appTexts(), hint)) {
        showMessage(*message);
    }
}

void ShellReaderFeedback::onScanNotice(ReaderScanNotice notice)
{
    showMessage(readerNoticeMessage(*appTexts(), notice));
}

void ShellReaderFeedback::showMessage(const ReaderMessage& message)
{
    if (!view_ || !debounce_.admit(message.key, clock_.nowMs())) {
        return;
    }
    MerovinToastOptions options;
    options.tone = message.tone;
    options.durationMs = message.durationMs;
    showMerovinToast(view_, message.text, options);
}

void ShellReaderFeedback::onPhoneReadChanged(bool reading)
{
    phoneToast_.close();
    phoneToast_ = MerovinToastHandle();
    if (!reading || !view_) {
        return;
    }
    MerovinToastOptions options;
    options.busy = true;
    options.dismissible = false;
    options.durationMs = kPhoneReadToastMs;
    phoneToast_ = showMerovinToast(view_, appTexts()->readerHoldPhoneOnReader(), options);
}

void ShellReaderFeedback::onReaderStatusChanged()
{
    if (!view_ || announcePending_) {
        return;
    }
    // Read after the next frame: the state then, not at the notification.
    announcePending_ = true;
    runAfterNextFrame(view_, [this] {
        announcePending_ = false;
        announceConnection();
    });
}

void ShellReaderFeedback::announceConnection()
{
    if (!reader_ || !view_) {
        return;
    }
    const bool connected = reader_->isConnected();
    if (announced_ == connected || (connected && reader_->detectionDepth() > 0)) {
        return;
    }
    announced_ = connected;
    try {
        const auto t = appTexts();
        MerovinToastOptions options;
        options.durationMs = kConnectionToastMs;
        QString text;
        if (connected) {
            const QString identifier = reader_->readerIdentifier();
            options.title = t->readerConnected();
            options.tone = MerovinToastTone::success;
            text = t->readerReadyToUse(identifier.isEmpty() ? t->unknown() : identifier);
        } else {
            options.title = t->readerDisconnected();
            options.tone = MerovinToastTone::error;
            text = t->checkReaderConnection();
        }
        showMerovinToast(view_, text, options);
    } catch (...) {
        // Synchronous: a toast that cannot be shown is logged.
        qCDebug(lcReader).noquote() << "Error showing reader status notification: " +
                                           exceptionText(std::current_exception());
    }
}

} // namespace merovin
