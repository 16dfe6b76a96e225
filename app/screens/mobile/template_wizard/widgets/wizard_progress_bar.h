#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace merovin {

// The wizard's step bar: a rounded track filled from the left by a gradient to the given share; a change
// of share slides over 260 ms.
class WizardProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit WizardProgressBar(qreal share, QWidget* parent = nullptr);

    // Clamped to 0..1.
    void setShare(qreal share);
    qreal share() const { return target_; }
    qreal shownShare() const { return shown_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal target_ = 0;
    qreal shown_ = 0;
    QVariantAnimation animation_;
};

} // namespace merovin
