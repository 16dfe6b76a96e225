#pragma once

#include "app/widgets/pass_preview/pass_image_source.h"
#include "platform/async/task_scope.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

using WizardImageFetch = std::function<QCoro::Task<QByteArray>(QString url)>;

// How an image box draws its picture.
struct WizardImageBoxStyle {
    bool fill = false; // cover the box, else fit inside the margin
    int margin = 0;
    std::optional<QColor> background{};
    // Every pixel takes this colour, keeping its own transparency.
    std::optional<QColor> silhouette{};
    qreal radius = 0;
};

// A box that shows an image from bytes or an address (fetched once per run, shared cache); a placeholder icon
// while there is none or it fails.
class WizardImageBox : public QWidget {
    Q_OBJECT
public:
    WizardImageBox(std::optional<PassImageSource> source, WizardImageFetch fetch, WizardImageBoxStyle style,
                   QWidget* parent = nullptr);

    bool hasImage() const { return !image_.isNull(); }
    QImage image() const { return image_; }
    // The image painted in one colour, keeping its alpha.
    static QImage silhouetteOf(const QImage& image, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showImage(const QImage& decoded);

    WizardImageBoxStyle style_;
    QImage image_;
    TaskScope scope_{this};
};

} // namespace merovin
