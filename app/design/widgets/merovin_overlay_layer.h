#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace merovin {

class MerovinSheetRoute;

// The one overlay layer of a top-level window: a view over the window's content that hosts the open
// sheets and dialogs (stacked in opening order) and the toast. It is hidden while it hosts nothing and
// lets pointer events through outside the toast while no sheet is open.
class MerovinOverlayLayer : public QWidget {
    Q_OBJECT
public:
    // The layer of the context's window, made at the first use; none without a context.
    static MerovinOverlayLayer* of(QWidget* context);
    static MerovinOverlayLayer* existingOf(const QWidget* context);

    void pushRoute(MerovinSheetRoute* route);
    void removeRoute(MerovinSheetRoute* route);
    MerovinSheetRoute* topRoute() const;
    QList<MerovinSheetRoute*> routes() const;

    // The toast view shown in the layer (one at a time).
    void setToastView(QWidget* toast);
    QWidget* toastView() const { return toast_; }
    void placeToast();

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MerovinOverlayLayer(QWidget* window);
    void onFocusChanged(QWidget* old, QWidget* now);

    QList<QPointer<MerovinSheetRoute>> routes_;
    QPointer<QWidget> toast_;
};

} // namespace merovin
