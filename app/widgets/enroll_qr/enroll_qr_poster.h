#pragma once

#include "app/models/enroll_qr_brand.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

namespace merovin {

enum class EnrollQrDesign { pass, signUp, minimal, bold };

inline constexpr EnrollQrDesign kEnrollQrDesigns[] = {EnrollQrDesign::pass, EnrollQrDesign::signUp,
                                                      EnrollQrDesign::minimal, EnrollQrDesign::bold};

// "pass", "signUp", "minimal", "bold".
QString enrollQrDesignName(EnrollQrDesign design);
std::optional<EnrollQrDesign> enrollQrDesignNamed(const QString& name);

// The words a poster prints beside the brand.
struct EnrollPosterTexts {
    QString scanText;
    QString heading; // the sign-up design's heading
    QString hostName;
};

// The sign-up design's heading: the business name without a stored title, a custom title, else the join title.
QString enrollPosterHeading(const EnrollQrBrand& brand, const QString& joinTitle,
                            const std::vector<const AppLocalizations*>& catalogues);

// Paints one poster filling `size` (3 by 4); every length is a share of the width, so previews, miniatures
// and exports look alike. A null `logo` draws the badge's initial.
void paintPoster(QPainter& painter, const QSizeF& size, const EnrollQrBrand& brand, EnrollQrDesign design,
                 const EnrollPosterTexts& texts, const QImage& logo);

// The poster as an image `width` pixels wide and 4/3 of that high.
QImage renderPoster(int width, const EnrollQrBrand& brand, EnrollQrDesign design, const EnrollPosterTexts& texts,
                    const QImage& logo);

} // namespace merovin
