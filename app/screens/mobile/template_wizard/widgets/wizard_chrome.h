#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace merovin {

class WizardAccountButton;
class WizardGradientButton;
class WizardProgressBar;

// What the frame of one wizard page shows.
struct WizardChromeInputs {
    int step = 1;
    int stepCount = 7;
    std::function<void()> onBack{};
    QString continueLabel{};
    // None shows the continue button disabled.
    std::function<void()> onContinue{};
    bool showContinue = true;
    // The body is given at least the visible height.
    bool fillHeight = false;
};

// The frame around the wizard's pages 1 to 7: back arrow, "Step n of 7", the account button, the step bar,
// the scrolling body and the continue button. It keeps no state and calls only its two actions.
class WizardChrome : public QWidget {
    Q_OBJECT
public:
    WizardChrome(WizardChromeInputs inputs, QWidget* body, WizardAccountButton* account, QWidget* parent = nullptr);

    // The share of the bar for a step: step ÷ count, clamped to 0..1.
    static qreal barShare(int step, int stepCount);
    // A new continue action or none; the button keeps its place.
    void setContinue(const QString& label, std::function<void()> action);
    QWidget* body() const { return body_; }
    WizardProgressBar* bar() const { return bar_; }

private:
    QWidget* body_;
    WizardProgressBar* bar_ = nullptr;
    WizardGradientButton* continue_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace merovin
