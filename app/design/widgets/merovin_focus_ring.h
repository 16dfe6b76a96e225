#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace merovin {

// Whether focus currently moves by keyboard (traditional) or by pointer; tracked application-wide.
class MerovinFocusHighlight : public QObject {
    Q_OBJECT
public:
    enum class Mode { keyboard, pointer };
    static MerovinFocusHighlight& instance();
    Mode mode() const { return mode_; }
    bool isKeyboard() const { return mode_ == Mode::keyboard; }
    void setMode(Mode mode);

signals:
    void modeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MerovinFocusHighlight();
    Mode mode_ = Mode::keyboard; // a mode not yet known counts as keyboard
};

// Draws the accent ring around a control while focus is inside it in keyboard mode, inside the desktop
// scope only. The ring is a sibling view over the control's parent, `gap` outside its edges.
class MerovinFocusRing : public QObject {
    Q_OBJECT
public:
    MerovinFocusRing(QWidget* control, qreal radius, qreal gap);

    void setRadius(qreal radius);
    void setGap(qreal gap);
    bool focused() const { return focused_; }
    bool ringShown() const;
    QWidget* ringView() const { return ring_; }

    static MerovinFocusRing* attach(QWidget* control, qreal radius, qreal gap);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void place();

    QPointer<QWidget> control_;
    QPointer<QWidget> ring_;
    qreal radius_;
    qreal gap_;
    bool focused_ = false;
};

} // namespace merovin
