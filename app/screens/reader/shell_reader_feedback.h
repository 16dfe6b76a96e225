#pragma once

#include "app/design/widgets/merovin_toast.h"
#include "app/screens/reader/reader_messages.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

namespace merovin {

class CardReaderProvider;
class Clock;

// The shell's short reader messages: the hints and scan notices as debounced toasts, the busy toast while a
// phone is read, and "Reader Connected" / "Reader Disconnected" when the connection changes after the start
// (announced once the reader's set-up has ended). Lives as a child of the shell's view; nothing shows after
// it has gone.
class ShellReaderFeedback : public QObject {
    Q_OBJECT
public:
    // `clock`: none for the process-wide one.
    ShellReaderFeedback(CardReaderProvider* reader, QWidget* view, Clock* clock = nullptr);
    ~ShellReaderFeedback() override;

    // The hint handler; the card-read handler calls it for the hints it raises itself.
    void onReaderHint(ReaderHint hint);

private:
    void onHintEvent(ReaderHint hint);
    void onScanNotice(ReaderScanNotice notice);
    void onPhoneReadChanged(bool reading);
    void onReaderStatusChanged();
    void announceConnection();
    void showMessage(const ReaderMessage& message);

    QPointer<CardReaderProvider> reader_;
    QPointer<QWidget> view_;
    Clock& clock_;
    ReaderMessageDebounce debounce_;
    std::optional<bool> announced_;
    MerovinToastHandle phoneToast_;
    bool announcePending_ = false;
};

} // namespace merovin
