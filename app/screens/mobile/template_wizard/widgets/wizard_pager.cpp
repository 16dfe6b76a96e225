/*
 * Keeps at most two pages in place, the current one and the one leaving, and moves both from one
 * animation progress between 0 and 1. show() swaps the pages and starts the slide, each tick goes
 * through place(), and the finish handler drops the old page. A resize places both again at the
 * progress reached.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_pager.h"

#include "app/screens/mobile/template_wizard/wizard_metrics.h"

namespace merovin {

WizardPager::WizardPager(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wizard-pager"));
    slide_.setStartValue(0.0);
    slide_.setEndValue(1.0);
    slide_.setDuration(kWizardMetrics.pageAnimationMs);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { place(value.toReal()); });
    connect(&slide_, &QVariantAnimation::finished, this, [this] {
        if (leaving_) {
            leaving_->hide();
            leaving_->deleteLater();
        }
        place(1);
    });
}

void WizardPager::show(QWidget* page, bool forward, bool animate)
{
    slide_.stop();
    // Stopping a slide midway does not emit finished, so a page still leaving must be dropped here
    // before leaving_ is overwritten.
    if (leaving_) {
        leaving_->hide();
        leaving_->deleteLater();
    }
    leaving_ = current_;
    current_ = page;
    forward_ = forward;
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
    if (!animate || !leaving_) {
        if (leaving_) {
            leaving_->hide();
            leaving_->deleteLater();
        }
        place(1);
        return;
    }
    place(0);
    slide_.start();
}

void WizardPager::place(qreal progress)
{
    const int w = width();
    const int direction = forward_ ? 1 : -1;
    if (current_) {
        // For a width of 400, forward and progress 0.25, the new page is at x = 300 and the old
        // one at -100.
        current_->setGeometry(static_cast<int>(direction * w * (1 - progress)), 0, w, height());
    }
    if (leaving_) {
        leaving_->setGeometry(static_cast<int>(-direction * w * progress), 0, w, height());
    }
}

void WizardPager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(sliding() ? slide_.currentValue().toReal() : 1);
}

} // namespace merovin
