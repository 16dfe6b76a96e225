#pragma once

#include "app/widgets/pass_preview/pass_image_source.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

// Draws one image of the designer filling or fitted into its rectangle: picked bytes at once, an address
// fetched once per run (shared cache); a placeholder icon without an image or when it fails to load.
class DesignerImageView : public QWidget {
public:
    using Fetch = std::function<QCoro::Task<QByteArray>(QString url)>;

    DesignerImageView(std::optional<PassImageSource> source, Fetch fetch, bool fill, QWidget* parent = nullptr);

    bool showsPlaceholder() const { return image_.isNull(); }
    // Shows another image in place; a fetch still running for the one before ends.
    void setSource(std::optional<PassImageSource> source);
    // The picture only, for painting into a tile of a caller.
    static void paintImage(QPainter& painter, const QRectF& rect, const QImage& image, bool fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(PassImageSource source);

    Fetch fetch_;
    bool fill_;
    QImage image_;
    TaskScope scope_{this};
    RestartableScope loads_{scope_};
};

} // namespace merovin
