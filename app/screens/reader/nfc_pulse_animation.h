#pragma once

#include <QWidget>

class QVariantAnimation;

namespace merovin {

// Two accent rings widening and fading around an accent disc with the NFC icon, on a 1.5 s loop that runs
// while the view is shown.
class NfcPulseAnimation : public QWidget {
    Q_OBJECT
public:
    explicit NfcPulseAnimation(QWidget* parent = nullptr);
    void setPhase(qreal t);
    bool running() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QVariantAnimation* animation_ = nullptr;
    qreal phase_ = 0;
};

} // namespace merovin
