#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace merovin {

class ScanReaderFeedback;

// What the shell and the root view use of the reader's state holder.
class ReaderHook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The payload of a read and its wallet type ("apple", "google", "physical"; none when unknown).
    using CardReadCallback = std::function<void(const QString& payload, const std::optional<QString>& walletType)>;

    // `context`: the shell that reads; the holder finds the signed-in account and the stores from it.
    virtual void setContext(QWidget* context) = 0;
    // Starts the read loop; later calls replace the callback.
    virtual void startReadLoop(CardReadCallback callback) = 0;
    // Stops reading (sign-out); a later startReadLoop starts again.
    virtual void stopReadLoop() {}
    virtual bool isConnected() const = 0;
    virtual void noteWindowRaisedByApp() = 0;
    virtual void onWindowFocused() = 0;
    virtual void onWindowBlurred() = 0;
    // The reader as the card-read dispatch answers on it; none without a reader.
    virtual ScanReaderFeedback* scanFeedback() { return nullptr; }

signals:
    void changed();
};

} // namespace merovin
