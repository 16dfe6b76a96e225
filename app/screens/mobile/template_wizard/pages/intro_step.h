#pragma once

#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace merovin {

class WizardAccountButton;

// What the intro page shows and does.
struct IntroStepInputs {
    std::function<void()> onGetStarted{};
    bool animate = true;
    std::function<void()> onSkip{};
    QString businessName{};
    QString memberName{};
};

// The animated sample card of the intro: drawn at its natural size, scaled down (never up) to fit.
class IntroHero : public QWidget {
    Q_OBJECT
public:
    IntroHero(QString businessName, QString memberName, QWidget* parent = nullptr);

    void setClocks(qreal enter, qreal floatPhase);
    qreal enter() const { return enter_; }
    // The scale the hero is drawn at in a box of `size`.
    static qreal fitScale(const QSize& size);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintCard(QPainter& painter);
    QString business_;
    QString member_;
    qreal enter_ = 0;
    qreal float_ = 0;
};

// Page 0: the sample card over "Let's create your first pass", Get started and Skip for now.
class IntroStep : public QWidget {
    Q_OBJECT
public:
    IntroStep(IntroStepInputs inputs, WizardAccountButton* account, QWidget* parent = nullptr);

    IntroHero* hero() const { return hero_; }

private:
    IntroHero* hero_;
    QVariantAnimation enter_;
    QVariantAnimation float_;
};

} // namespace merovin
