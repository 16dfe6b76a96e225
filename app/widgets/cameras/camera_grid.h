#pragma once

#include "app/models/camera_config.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;

namespace merovin {

class CameraFeed;
class CameraSnapshotTile;
class Clock;

// One snapshot tile per stream in a grid that takes the height of its rows: 3 columns from a 900 px window,
// 2 from 560 px, else 1; a tile's tap opens its stream.
class CameraGrid : public QWidget {
    Q_OBJECT
public:
    CameraGrid(std::shared_ptr<CameraFeed> feed, std::vector<CameraStream> streams,
               std::function<void(const CameraStream&)> onOpen, Clock& clock, QWidget* parent = nullptr);

    int columns() const { return columns_; }
    QList<CameraSnapshotTile*> tiles() const { return tiles_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent*) override;

private:
    void relayout();

    QGridLayout* layout_ = nullptr;
    QList<CameraSnapshotTile*> tiles_;
    int columns_ = 0;
};

} // namespace merovin
