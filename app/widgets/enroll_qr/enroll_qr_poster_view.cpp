/*
 * Shows one poster as a widget and repaints it whenever setPoster replaces its brand, design or
 * logo. Painting and capture both use the stored values, so an exported image matches what was
 * last set. The texts are fixed at construction.
 */
#include "app/widgets/enroll_qr/enroll_qr_poster_view.h"

#include "app/design/theme/enroll_metrics.h"

#include <QPainter>
#include <QPainterPath>

namespace merovin {

EnrollQrPosterView::EnrollQrPosterView(EnrollQrBrand brand, EnrollQrDesign design, EnrollPosterTexts texts,
                                       qreal radius, QWidget* parent)
    : QWidget(parent), brand_(std::move(brand)), design_(design), texts_(std::move(texts)), radius_(radius)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void EnrollQrPosterView::setPoster(const EnrollQrBrand& brand, EnrollQrDesign design, const QImage& logo)
{
    brand_ = brand;
    design_ = design;
    logo_ = logo;
    update();
}

QImage EnrollQrPosterView::capture(int width) const
{
    return renderPoster(width, brand_, design_, texts_, logo_);
}

QSize EnrollQrPosterView::sizeHint() const
{
    return {kEnrollMetrics.posterMaxWidth, heightForWidth(kEnrollMetrics.posterMaxWidth)};
}

void EnrollQrPosterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Uses the exact ratio, while heightForWidth rounds down: at 320 wide the poster is 426.67
    // high in a widget of 426.
    const QSizeF size(width(), width() * 4.0 / 3.0);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), size), radius_, radius_);
    // Only the screen gets rounded corners; capture has no clip and returns a full rectangle.
    painter.setClipPath(clip);
    paintPoster(painter, size, brand_, design_, texts_, logo_);
}

} // namespace merovin
