#pragma once

#include <QWidget>

namespace merovin {

// One dot per camera; the current one opaque, the others at 40 %.
class CameraPageDots : public QWidget {
    Q_OBJECT
public:
    explicit CameraPageDots(int count, QWidget* parent = nullptr);
    void setCurrent(int index);
    int current() const { return current_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int count_;
    int current_ = 0;
};

} // namespace merovin
