#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace merovin {

// Shows one page at a time; a new page slides in from the side it comes from (280 ms, ease-out-cubic) and
// the old one is dropped when the slide ends. The user cannot swipe it.
class WizardPager : public QWidget {
    Q_OBJECT
public:
    explicit WizardPager(QWidget* parent = nullptr);

    // `forward` slides in from the right, else from the left; without animate the page shows at once.
    void show(QWidget* page, bool forward, bool animate);
    QWidget* current() const { return current_; }
    bool sliding() const { return slide_.state() == QAbstractAnimation::Running; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(qreal progress);

    QPointer<QWidget> current_;
    QPointer<QWidget> leaving_;
    bool forward_ = true;
    QVariantAnimation slide_;
};

} // namespace merovin
