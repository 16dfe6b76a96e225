#pragma once

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace merovin {

// The mark shown while an AI draft is made: a ring turning once per cycle of the caller's controller (0..1,
// repeating) around a disc that pulses twice a cycle.
class AiGeneratingMark : public QWidget {
    Q_OBJECT
public:
    AiGeneratingMark(QVariantAnimation* controller, QColor backdrop, QWidget* parent = nullptr);
    double value() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QVariantAnimation> controller_;
    QColor backdrop_;
};

// The designer's still mark: the same ring, disc and a brush.
class DesignerMark : public QWidget {
    Q_OBJECT
public:
    explicit DesignerMark(QColor backdrop, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backdrop_;
};

} // namespace merovin
