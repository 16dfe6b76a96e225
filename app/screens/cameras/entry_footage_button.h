#pragma once

#include "app/models/entry_footage.h"
#include "app/providers/cameras/camera_session.h"
#include "platform/async/task_scope.h"

#include <QToolButton>
#include <functional>

namespace merovin {

class MerovinLoader;

// The camera button beside an entry: opens the live page on the entry-door camera in playback from the
// footage's start; without camera access it calls the error action with the message. Busy (a spinner, not
// pressable) while the access pair loads.
class EntryFootageButton : public QToolButton {
    Q_OBJECT
public:
    using OnError = std::function<void(QWidget* context, const QString& message)>;

    // `cameras` gives the session the cameras are reached with; none: they are not reached.
    EntryFootageButton(EntryFootage footage, OnError onError, CameraSessionSource cameras = {},
                       QWidget* parent = nullptr);
    bool busy() const { return busy_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void press();
    void setBusy(bool busy);

    EntryFootage footage_;
    OnError onError_;
    CameraSessionSource cameras_;
    bool busy_ = false;
    MerovinLoader* spinner_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
