#pragma once

#include <QObject>

namespace merovin {

// Whether the camera tiles' timers may run: not while a camera page covers them. UI thread.
class CameraActivity : public QObject {
    Q_OBJECT
public:
    static CameraActivity& instance();

    bool isActive() const { return covers_ == 0; }
    // A covering page counts itself in while it is open.
    void cover();
    void uncover();

signals:
    void changed();

private:
    int covers_ = 0;
};

} // namespace merovin
