#pragma once

#include "app/widgets/enroll_qr/enroll_qr_poster.h"

#include <QWidget>

namespace merovin {

// A poster drawn at the width it is given, 4/3 of that high, with rounded corners.
class EnrollQrPosterView : public QWidget {
    Q_OBJECT
public:
    EnrollQrPosterView(EnrollQrBrand brand, EnrollQrDesign design, EnrollPosterTexts texts, qreal radius,
                       QWidget* parent = nullptr);

    void setPoster(const EnrollQrBrand& brand, EnrollQrDesign design, const QImage& logo);
    const EnrollQrBrand& brand() const { return brand_; }
    EnrollQrDesign design() const { return design_; }
    // The poster as an image `width` pixels wide, whatever the view's width on screen.
    QImage capture(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 4 / 3; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    EnrollQrBrand brand_;
    EnrollQrDesign design_;
    EnrollPosterTexts texts_;
    QImage logo_;
    qreal radius_;
};

} // namespace merovin
