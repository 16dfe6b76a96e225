#pragma once

#include "app/design/widgets/merovin_tap_target.h"

#include <QString>
#include <functional>

namespace merovin {

// The wizard's full-width action: the accent gradient with a white label, or, without an action, the track
// colour with a grey label in the same place.
class WizardGradientButton : public MerovinTapTarget {
    Q_OBJECT
public:
    WizardGradientButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);

    void setAction(std::function<void()> action);
    void setLabel(const QString& label);
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString label_;
};

} // namespace merovin
