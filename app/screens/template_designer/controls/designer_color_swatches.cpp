/*
 * Shows a row of round colour swatches, the last of which opens a dialog for a custom colour.
 * makeSwatches() builds them once, and a tap runs onColor_ either directly or, for the custom
 * swatch, after pickCustom() has awaited the dialog. A tap doesn't move the ring by itself: the
 * owner calls setCurrent(), which also stores the colour the dialog will start from. A swatch
 * without a colour is the custom one, and it is marked when the current text isn't a palette
 * colour.
 */
#include "app/screens/template_designer/controls/designer_color_swatches.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/color_contrast.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/controls/designer_color_dialog.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QConicalGradient>
#include <QPainter>

namespace merovin {
namespace {

// On the 0 to 1 luminance scale; white, at 1, gets a black check and black, at 0, a white one.
inline constexpr double kDarkCheckLuminance = 0.5;
// Serves as both the ring's pen width and the disc's inset, so the two meet without a gap.
inline constexpr int kRing = 3;

// One round swatch: a colour (or the colour wheel with its picker badge), the white ring when chosen.
class Swatch : public MerovinTapTarget {
public:
    Swatch(std::optional<QColor> color, bool selected) : color_(color), selected_(selected)
    {
        setFixedSize(kDesignerMetrics.swatch, kDesignerMetrics.swatch);
        setRadius(kDesignerMetrics.swatch / 2.0);
        setHoverFill(Qt::transparent);
    }

    const std::optional<QColor>& color() const { return color_; }
    void setSelected(bool selected)
    {
        if (selected != selected_) {
            selected_ = selected;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QRectF inner = selected_ ? outer.adjusted(kRing, kRing, -kRing, -kRing) : outer;
        painter.setPen(Qt::NoPen);
        if (color_) {
            painter.setBrush(*color_);
        } else {
            QConicalGradient wheel(inner.center(), 0);
            // Seven stops for six hues: they are 60 degrees apart, and the last (360 % 360 = 0)
            // equals the first, so the wheel closes without a seam.
            for (int i = 0; i <= 6; ++i) {
                wheel.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 240));
            }
            painter.setBrush(wheel);
        }
        painter.drawEllipse(inner);
        painter.setBrush(Qt::NoBrush);
        if (selected_) {
            painter.setPen(QPen(palette::color(palette::kWhite), kRing));
            // Half the pen width inwards puts the stroke exactly between outer and inner: a 3 px
            // pen centred 1.5 px in covers 0 to 3.
            painter.drawEllipse(outer.adjusted(kRing / 2.0, kRing / 2.0, -kRing / 2.0, -kRing / 2.0));
        } else {
            painter.setPen(QPen(palette::color(hovered() ? palette::kLight : palette::kStrongLine), 1));
            painter.drawEllipse(inner);
        }
        const int mark = kDesignerMetrics.swatchCheck;
        if (!color_) {
            // The picker badge in the lower right corner.
            const QRectF badge(width() - mark * 0.75, height() - mark * 0.75, mark * 0.75, mark * 0.75);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette::color(palette::kSurface));
            painter.drawEllipse(badge);
            paintMerovinIcon(painter, badge.adjusted(2, 2, -2, -2), MerovinIcon::rounded(QStringLiteral("colorize")),
                             palette::color(palette::kWhite));
            // No check is drawn over the wheel; the ring alone marks the custom swatch as chosen.
            return;
        }
        if (selected_) {
            const QColor tick =
                relativeLuminance(*color_) > kDarkCheckLuminance ? QColor(Qt::black) : QColor(Qt::white);
            const QRectF box((width() - mark) / 2.0, (height() - mark) / 2.0, mark, mark);
            paintMerovinIcon(painter, box, MerovinIcon::rounded(QStringLiteral("check")), tick);
        }
    }

private:
    std::optional<QColor> color_;
    bool selected_;
};

QList<QWidget*> makeSwatches(const QString& current, const std::function<void(QString)>& onColor,
                             const std::function<void()>& onCustom)
{
    QList<QWidget*> swatches;
    for (const QString& color : paletteColors()) {
        auto* swatch = new Swatch(QColor(color), color.compare(current, Qt::CaseInsensitive) == 0);
        swatch->setObjectName(QStringLiteral("color-swatch-") + color);
        swatch->setToolTip(color.toUpper());
        swatch->setAccessibleName(color.toUpper());
        swatch->setOnTap([onColor, color] { onColor(color); });
        swatches.append(swatch);
    }
    auto* custom = new Swatch(std::nullopt, !isPaletteColor(current.toLower()));
    custom->setObjectName(QStringLiteral("color-swatch-custom"));
    const ScreenTexts texts(custom);
    custom->setToolTip(texts::wizardCustomColorTitle(*texts));
    custom->setAccessibleName(texts::wizardCustomColorTitle(*texts));
    custom->setOnTap(onCustom);
    swatches.append(custom);
    return swatches;
}

} // namespace

// The swatches are made for the base class before onColor_ and scope_ exist. That works because
// the lambdas hold only this and read the members on a tap, when construction is over.
DesignerColorSwatches::DesignerColorSwatches(const QString& current, std::function<void(QString)> onColor,
                                             QWidget* parent)
    : DesignerWrapRow(makeSwatches(
                          current, [this](QString color) { onColor_(std::move(color)); },
                          [this] { scope_.start([this] { return pickCustom(); }); }),
                      kDesignerMetrics.smallGap, parent),
      current_(current), onColor_(std::move(onColor))
{
    setObjectName(QStringLiteral("designer-swatches"));
}

void DesignerColorSwatches::setCurrent(const QString& current)
{
    current_ = current;
    const bool custom = !isPaletteColor(current.toLower());
    for (QWidget* child : findChildren<QWidget*>()) {
        // Swatch has no Q_OBJECT, so qobject_cast can't pick it out of the children.
        auto* swatch = dynamic_cast<Swatch*>(child);
        if (swatch == nullptr) {
            continue;
        }
        const std::optional<QColor>& color = swatch->color();
        // Colours are compared as values, so "#D6322D" matches "#d6322d"; !custom keeps the
        // palette swatches unmarked while the custom one is marked.
        swatch->setSelected(color ? !custom && QColor(current) == *color : custom);
    }
}

QCoro::Task<> DesignerColorSwatches::pickCustom()
{
    QCoro::Task<std::optional<QString>> asked = openDesignerColorDialog(this, current_);
    const std::optional<QString> chosen = co_await std::move(asked);
    // Nothing is reported when the dialog is cancelled. A palette colour picked there is reported
    // the same way, and setCurrent() then marks its palette swatch.
    if (chosen) {
        onColor_(*chosen);
    }
}

} // namespace merovin
