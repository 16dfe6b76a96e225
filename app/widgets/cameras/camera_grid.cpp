/*
 * Builds one tile per stream and spreads the tiles row by row over as many columns as the window's
 * width allows. The width that counts is the window's, not the grid's own, so the grid filters the
 * window's events and lays out again on its resizes. All tiles share the feed and the clock.
 */
#include "app/widgets/cameras/camera_grid.h"

#include "app/design/theme/camera_metrics.h"
#include "app/widgets/cameras/camera_snapshot_tile.h"
#include "app/widgets/cameras/camera_timeline_rules.h"

#include <QEvent>
#include <QGridLayout>

namespace merovin {

CameraGrid::CameraGrid(std::shared_ptr<CameraFeed> feed, std::vector<CameraStream> streams,
                       std::function<void(const CameraStream&)> onOpen, Clock& clock, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("camera-grid"));
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins({});
    layout_->setSpacing(kCameraMetrics.gridSpacing);
    for (const CameraStream& stream : streams) {
        auto* tile = new CameraSnapshotTile(
            feed, stream, [onOpen, stream] { onOpen(stream); }, kCameraMetrics.refreshMs, clock, this);
        tiles_.append(tile);
    }
    relayout();
}

void CameraGrid::showEvent(QShowEvent*)
{
    // The window is only certain once the grid is shown, as it may have been put under another
    // parent since construction. Resizes of a former window are ignored by the check in the
    // filter.
    if (QWidget* top = window(); top != nullptr) {
        top->removeEventFilter(this);
        top->installEventFilter(this);
    }
    relayout();
}

bool CameraGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == window()) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void CameraGrid::relayout()
{
    const int columns = cameraGridColumns(window()->width());
    // The count starts at 0 and the rules give at least 1, so the first call always places the
    // tiles.
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    for (CameraSnapshotTile* tile : std::as_const(tiles_)) {
        layout_->removeWidget(tile);
    }
    // A grid layout keeps its column count when items leave. Going from 3 columns to 1, the two
    // emptied ones would otherwise keep their stretch and take width from the tiles.
    for (int column = 0; column < layout_->columnCount(); ++column) {
        layout_->setColumnStretch(column, 0);
    }
    // With 2 columns, tile 4 goes to row 2, column 0.
    for (int i = 0; i < tiles_.size(); ++i) {
        layout_->addWidget(tiles_[i], i / columns, i % columns);
    }
    for (int column = 0; column < columns; ++column) {
        layout_->setColumnStretch(column, 1);
    }
}

} // namespace merovin
