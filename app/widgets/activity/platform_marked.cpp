/*
 * Stacks a child widget and, when a platform is given, a small logo view over the child's bottom
 * end corner. The constructor adopts the child, fixes the total size and creates the mark;
 * resizeEvent then places both, mirrored in right-to-left layouts. The mark's geometry includes
 * its ring, which markRect takes off again to report the logo alone.
 */
#include "app/widgets/activity/platform_marked.h"

#include "app/design/theme/merovin_palette.h"
#include "app/widgets/activity/activity_metrics.h"
#include "app/widgets/activity/activity_resources.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace merovin {

namespace {

// The ring and the logo, drawn above the child.
class PlatformMarkView : public QWidget {
public:
    PlatformMarkView(const QString& asset, const QColor& surface, QWidget* parent)
        : QWidget(parent), renderer_(asset), surface_(surface)
    {
        // Mouse events pass through the mark, so it does not block the part of the child it
        // covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ActivityMetrics& m = kActivityMetrics;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(surface_);
        // The outer radius grows by the ring width, 4 + 2 = 6, which keeps the ring equally wide
        // around the logo's corners.
        p.drawRoundedRect(ring, m.markRadius + m.markRing, m.markRadius + m.markRing);
        const QRectF logo = ring.adjusted(m.markRing, m.markRing, -m.markRing, -m.markRing);
        QPainterPath clip;
        clip.addRoundedRect(logo, m.markRadius, m.markRadius);
        p.save();
        // The clip rounds the logo's corners. It is dropped again before the outline is drawn,
        // since the outline is centred on the clip's edge and would lose its outer half.
        p.setClipPath(clip);
        renderer_.render(&p, logo);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette::withOpacity(palette::kWhite, 0.6), m.markOutline));
        p.drawRoundedRect(logo, m.markRadius, m.markRadius);
    }

private:
    QSvgRenderer renderer_;
    QColor surface_;
};

} // namespace

PlatformMarked::PlatformMarked(const EntryPlatform* platform, int markSize, QWidget* child, const QColor& surface,
                               QWidget* parent)
    : QWidget(parent), platform_(platform), markSize_(markSize), child_(child), surface_(surface)
{
    // Has to run before the mark is created, because QSvgRenderer loads its asset on construction.
    ensureActivityResources();
    const int overhang = kActivityMetrics.markOverhang;
    child_->setParent(this);
    // Takes the larger of hint and minimum in each dimension, so a child without a valid hint (-1)
    // still gets at least its minimum size.
    const QSize childSize = child_->sizeHint().expandedTo(child_->minimumSize());
    child_->resize(childSize);
    setFixedSize(childSize + QSize(overhang, overhang));
    if (platform_ != nullptr) {
        mark_ = new PlatformMarkView(platform_->iconAsset, surface_, this);
        mark_->setAccessibleName(QString()); // decoration only
        mark_->raise();
    }
}

// The mark is placed only in resizeEvent, so the result is meaningful once the first resize has
// been delivered.
QRect PlatformMarked::markRect() const
{
    if (mark_ == nullptr) {
        return {};
    }
    const int ring = kActivityMetrics.markRing;
    return mark_->geometry().adjusted(ring, ring, -ring, -ring);
}

void PlatformMarked::resizeEvent(QResizeEvent*)
{
    const int overhang = kActivityMetrics.markOverhang;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QSize childSize = size() - QSize(overhang, overhang);
    child_->setGeometry(QRect(QPoint(rtl ? overhang : 0, 0), childSize));
    if (mark_ != nullptr) {
        // With a mark size of 18 the outer side is 18 + 2 × 2 = 22. On a widget 44 wide the mark
        // starts at x = 22, or at 0 in right-to-left, where the child moves 4 to the right
        // instead.
        const int outer = markSize_ + 2 * kActivityMetrics.markRing;
        const int x = rtl ? 0 : width() - outer;
        mark_->setGeometry(x, height() - outer, outer, outer);
        mark_->raise();
    }
}

} // namespace merovin
