#pragma once

#include <QImage>
#include <QWidget>

namespace merovin {

// A camera's still, scaled to fit and centred on the dark page; nothing while there is none.
class CameraStillView : public QWidget {
    Q_OBJECT
public:
    explicit CameraStillView(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
};

} // namespace merovin
