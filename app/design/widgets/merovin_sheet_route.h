#pragma once

#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>

#include "app/design/theme/merovin_sheet_metrics.h"

namespace merovin {

// Refuses or allows closing the sheet that holds its owner by Esc, the barrier or a back request.
class MerovinPopGuard : public QObject {
    Q_OBJECT
public:
    MerovinPopGuard(QWidget* owner, std::function<bool()> allow) : QObject(owner), allow(std::move(allow)) {}
    std::function<bool()> allow;
};

// One open sheet or dialog: the barrier over the window and the content on it. Closing hands the
// result to the opener's continuation once and gives focus back to the opener.
class MerovinSheetRoute : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool barrierDismissible = true;
        int maxWidth = kSheetMetrics.maxWidth;
        bool desktop = true;
    };

    MerovinSheetRoute(QWidget* content, const Options& options, QWidget* opener, std::function<void(std::any)> done);
    ~MerovinSheetRoute() override;

    // Closes with the result whatever the guards say.
    void pop(std::any result = {});
    // Closes without a result unless a guard of the content refuses. Returns whether it closed.
    bool maybePop();
    bool isClosing() const { return closing_; }
    bool isCurrent() const;
    bool desktop() const { return options_.desktop; }
    QWidget* content() const { return content_; }
    QRect contentGeometry() const;
    void focusFirst();

    static MerovinSheetRoute* of(const QWidget* inside);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void stopReusingFrameBeneath();
    QList<QWidget*> focusables() const;

    QPointer<QWidget> content_;
    Options options_;
    QPointer<QWidget> opener_;
    std::function<void(std::any)> done_;
    bool closing_ = false;
    bool reusesFrameBeneath_ = false;
};

} // namespace merovin
