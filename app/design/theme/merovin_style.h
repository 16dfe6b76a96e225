#pragma once

#include <QProxyStyle>
#include <QRectF>

class QPainter;

namespace merovin {

struct MerovinTheme;

// The application style: the toolkit's controls that screens use directly (scroll bars, combo boxes and
// their lists, check boxes) drawn in the kit's dark look, over the Fusion style. It reaches every window,
// popup and dialog, also widgets with a style sheet of their own, which leave their undeclared parts to it.
class MerovinStyle : public QProxyStyle {
    Q_OBJECT
public:
    MerovinStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// Makes MerovinStyle and the theme's palette the application's (once; later calls change nothing).
void installMerovinStyle(const MerovinTheme& theme);

// The kit's checkbox in `box` (18 px): the accent with a white tick when checked (a dash when partly),
// else a clear box with the strong-line border.
void paintMerovinCheckBox(QPainter* painter, const QRectF& box, Qt::CheckState state);

} // namespace merovin
