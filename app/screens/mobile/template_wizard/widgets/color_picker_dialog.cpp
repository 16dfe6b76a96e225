/*
 * Lets the user pick a colour in a sheet with a saturation and value field, a hue bar, a swatch
 * and the hex text. One HSV colour is the shared state: the field and the bar both report to
 * setHsv, which stores the colour and writes it back to all four parts. pickWizardColor opens the
 * sheet and returns the hex the user accepted.
 */
#include "app/screens/mobile/template_wizard/widgets/color_picker_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/hex_color.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/wizard_visuals/hsv_hue_bar.h"
#include "app/widgets/wizard_visuals/hsv_rules.h"
#include "app/widgets/wizard_visuals/hsv_saturation_value_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

// Text that is no hex colour starts the dialog at a fixed red. Greys have no hue and Qt reports -1
// for them, so the hue becomes 0: #808080 starts as hue 0, saturation 0 and value about 0.5.
QColor colorDialogStart(const QString& initial)
{
    const QColor color = hexToColor(initial).value_or(QColor(0xD6, 0x32, 0x2D));
    return QColor::fromHsvF(color.hsvHueF() < 0 ? 0 : color.hsvHueF(), color.hsvSaturationF(), color.valueF());
}

ColorPickerDialog::ColorPickerDialog(const QString& initial, QWidget* parent)
    : SheetBase(parent), hsv_(colorDialogStart(initial))
{
    setObjectName(QStringLiteral("color-picker-dialog"));
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, palette::color(wizard_colors::kSheet));
    setPalette(surface);
    // The frame must exist before setHsv(), which writes through the pointers that buildFrame()
    // stores.
    refreshNow();
    setHsv(hsv_);
}

// The row's view is the constant `true`, so it never differs from one call to the next.
void ColorPickerDialog::refresh()
{
    // The frame is built once; a chosen colour updates its field, bar, swatch and hex in place.
    showRows({row(QStringLiteral("frame"), true, [this] { return buildFrame(); })});
}

QWidget* ColorPickerDialog::buildFrame()
{
    const ScreenTexts texts(this);
    auto* frame = new QWidget();
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(kWizardMetrics.sheetPadding);
    column->setSpacing(kWizardMetrics.introGapSmall);
    column->addWidget(new MerovinText(texts::wizardCustomColorTitle(*texts), merovinFont(MerovinFontRole::title),
                                      palette::color(palette::kWhite)));
    field_ = new HsvSaturationValueField(
        hsv_, [this](QColor color) { setHsv(color); }, kWizardMetrics.dialogField);
    field_->setFixedWidth(kWizardMetrics.dialogWidth);
    column->addWidget(field_);
    // The bar counts in degrees and QColor in fractions of 1, so the hue is scaled both ways: 120
    // degrees comes back as 120 / 360, about 0.33. Saturation and value are taken from the present
    // colour, so moving the bar changes the hue alone.
    bar_ = new HsvHueBar(hsv_.hsvHueF() * 360, [this](double hue) {
        setHsv(QColor::fromHsvF(hue / 360.0, hsv_.hsvSaturationF(), hsv_.valueF()));
    });
    bar_->setFixedWidth(kWizardMetrics.dialogWidth);
    column->addWidget(bar_);
    auto* row = new QHBoxLayout();
    row->setSpacing(kWizardMetrics.introGapSmall);
    swatch_ = new QWidget();
    swatch_->setFixedSize(kWizardMetrics.dialogSwatch, kWizardMetrics.dialogSwatch);
    // The swatch shows its colour through the palette's Window role, which is painted only with
    // this fill on.
    swatch_->setAutoFillBackground(true);
    row->addWidget(swatch_);
    hexText_ =
        new MerovinText(QString(), merovinFont(MerovinFontRole::bodyStrong, true), palette::color(palette::kWhite));
    hexText_->setObjectName(QStringLiteral("color-hex"));
    row->addWidget(hexText_, 1);
    column->addLayout(row);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    // Cancel closes the sheet without a value, while the other button passes the hex as its
    // result.
    auto* cancel = MerovinButton::text(texts::cancel(*texts), [this] { closeMerovinSheet(this); });
    cancel->setObjectName(QStringLiteral("color-cancel"));
    actions->addWidget(cancel);
    auto* use = new MerovinButton(texts::wizardUseColor(*texts), [this] { closeMerovinSheetWith(this, hex()); });
    use->setObjectName(QStringLiteral("color-use"));
    actions->addWidget(use);
    column->addLayout(actions);
    return frame;
}

QString ColorPickerDialog::hex() const
{
    return hsvToHex(hsv_);
}

// `hsv_` is set first because hex() reads it for the text below.
void ColorPickerDialog::setHsv(const QColor& color)
{
    hsv_ = color;
    field_->setColor(hsv_);
    // A colour without a hue puts the bar at 0; otherwise 0.5 becomes 180 degrees.
    bar_->setHue(hsv_.hsvHueF() < 0 ? 0 : hsv_.hsvHueF() * 360);
    QPalette fill = swatch_->palette();
    fill.setColor(QPalette::Window, hsv_);
    swatch_->setPalette(fill);
    // Only the shown text is in upper case; the result keeps the form hsvToHex() gives it.
    hexText_->setText(hex().toUpper());
}

// `initial` is taken by value and copied into the builder, so the text does not depend on the
// caller's string while the sheet is open.
QCoro::Task<std::optional<QString>> pickWizardColor(QWidget* context, QString initial)
{
    MerovinSheetBuilder build = [initial]() -> QWidget* {
        auto* dialog = new ColorPickerDialog(initial);
        // The sheet sizes its content by height for width; the dialog keeps its own height.
        dialog->setFixedHeight(dialog->sizeHint().height());
        return dialog;
    };
    std::optional<QString> chosen = co_await showMerovinSheet<QString>(context, build);
    co_return chosen;
}

} // namespace merovin
