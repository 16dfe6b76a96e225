#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace merovin {

// Reorders the rows of a vertical list by dragging their handles: a press on a handle picks its row up, a move
// shows an accent line at the drop slot inside `container`, a release hands `moved(from, to)` the row's old
// index and its index in the list after the removal (no call when it lands where it was). `moved` must not delete
// the rows at once (ask for a later rebuild).
class MerovinRowDrag : public QObject {
    Q_OBJECT
public:
    MerovinRowDrag(QWidget* container, std::function<void(int from, int to)> moved);

    // The rows in list order; a row's handle is added with its index.
    void setRows(QList<QWidget*> rows);
    void addHandle(QWidget* handle, int index);
    bool dragging() const { return from_ >= 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int slotAt(int globalY) const;
    void showLineAt(int slot);

    QPointer<QWidget> container_;
    QWidget* line_;
    std::function<void(int, int)> moved_;
    QList<QPointer<QWidget>> rows_;
    int from_ = -1;
};

} // namespace merovin
