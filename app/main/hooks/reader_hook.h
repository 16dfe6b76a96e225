#pragma once

#include "platform/json/json.h"

#include <QObject>
#include <functional>

class QWidget;

namespace merovin {

// What the shell and the root view use of the reader's state holder.
class ReaderHook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    using CardReadCallback = std::function<void(const Json& payload)>;

    virtual void setContext(QWidget* context) = 0;
    // Starts the read loop once; later calls replace the callback.
    virtual void startReadLoop(CardReadCallback callback) = 0;
    virtual bool isConnected() const = 0;
    virtual void noteWindowRaisedByApp() = 0;
    virtual void onWindowFocused() = 0;
    virtual void onWindowBlurred() = 0;

signals:
    void changed();
};

} // namespace merovin
