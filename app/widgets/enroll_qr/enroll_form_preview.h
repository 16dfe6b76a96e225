#pragma once

#include "app/models/enroll_config.h"
#include "app/models/enroll_presets.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace merovin {

// The agreement as the public page prints it: every tag removed.
QString enrollConsentWithoutTags(const QString& text);
// The product's logo `height` high in one colour (its light parts in `ink`); null when it cannot be read.
QImage enrollFooterLogo(const QColor& ink, qreal height, qreal devicePixelRatio = 1);

// The public sign-up page as a customer sees it (logo, title, subtitle, fields, agreement, button), laid out
// 375 wide and scaled to the width it is given.
class EnrollFormPreview : public QWidget {
    Q_OBJECT
public:
    EnrollFormPreview(EnrollPreset preset, EnrollConfig config, QString businessName, QImage logo,
                      std::optional<QString> country, QWidget* parent = nullptr);

    void setContent(const EnrollPreset& preset, const EnrollConfig& config);
    void setLogo(const QImage& logo);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The dial code the phone field shows; none when the country has no known one.
    const std::optional<QString>& dialCode() const { return dialCode_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // "Powered by" and the product's logo, centred in `box`.
    void paintPoweredBy(QPainter& painter, const QRectF& box, const QColor& ink) const;
    qreal layoutHeight() const;
    QString shownTitle() const;
    qreal titleHeight() const;
    // The trimmed subtitle's wrapped height; 0 when it is blank.
    qreal subtitleHeight() const;

    EnrollPreset preset_;
    EnrollConfig config_;
    QString businessName_;
    QImage logo_;
    std::optional<QString> dialCode_;
};

} // namespace merovin
