/*
 * Lets the user pick a colour by dragging in a saturation and value field, sliding a hue bar or
 * typing a hex, and returns it as text. color_ is the one state behind the three inputs: they feed
 * moveTo(), which stores the colour and pushes it back out to the widgets. The controls are made
 * in buildFrame(), which has to run before moveTo() because the widget pointers are null until
 * then. openDesignerColorDialog() shows the dialog in a sheet and awaits the text it closes with.
 */
#include "app/screens/template_designer/controls/designer_color_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/controls/designer_color_rules.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/widgets/wizard_visuals/hsv_hue_bar.h"
#include "app/widgets/wizard_visuals/hsv_rules.h"
#include "app/widgets/wizard_visuals/hsv_saturation_value_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {
namespace {

// Room for "#" and six digits, as in "#D6322D".
inline constexpr int kTypedHexMax = 7;

// The square that shows the current colour.
class ColorSample : public QWidget {
public:
    // The dialog isn't owned here; its colour is read at each paint, so a new colour needs only
    // update().
    explicit ColorSample(const DesignerColorDialog* dialog) : dialog_(dialog)
    {
        setFixedSize(kDesignerMetrics.colorSample, kDesignerMetrics.colorSample);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette::color(palette::kStrongLine), 1));
        painter.setBrush(dialog_->color());
        // The half-pixel inset keeps the 1 px outline, which is centred on the path, inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDesignerMetrics.smallGap,
                                kDesignerMetrics.smallGap);
    }

private:
    const DesignerColorDialog* dialog_;
};

} // namespace

// color_ is kept in HSV and is declared before hex_, so the first text can be made from it.
DesignerColorDialog::DesignerColorDialog(const QString& initial, QWidget* parent)
    : SheetBase(parent), color_(customColorStart(initial).toHsv()),
      hex_(new MerovinTextController(hsvToHex(color_).toUpper(), this))
{
    setObjectName(QStringLiteral("custom-color-dialog"));
    setMaximumWidth(kDesignerMetrics.colorDialogMaxWidth);
    refreshNow();
}

void DesignerColorDialog::refresh()
{
    // The frame is built once; a chosen or typed colour updates its field, bar, sample and hex in place.
    showRows({row(QStringLiteral("frame"), true, [this] { return buildFrame(); })});
}

QWidget* DesignerColorDialog::buildFrame()
{
    const ScreenTexts texts(this);
    auto* frame = new QWidget();
    auto* column = new QVBoxLayout(frame);
    column->setSpacing(kDesignerMetrics.rowGap);
    column->addWidget(new MerovinText(texts::wizardCustomColorTitle(*texts), merovinFont(MerovinFontRole::title),
                                      palette::color(palette::kWhite), 1));
    field_ = new HsvSaturationValueField(
        color_, [this](QColor picked) { moveTo(picked, true); }, kDesignerMetrics.saturationFieldHeight);
    field_->setObjectName(QStringLiteral("custom-color-field"));
    column->addWidget(field_);
    // Qt reports a hue of -1 for greys, so the bar starts at 0 for them; otherwise the 0 to 1 hue
    // becomes degrees, such as 0.5 to 180.
    hue_ = new HsvHueBar(color_.hsvHueF() < 0 ? 0 : color_.hsvHueF() * 360, [this](double hue) {
        // Only the hue changes: saturation and value come from the current colour.
        QColor moved = QColor::fromHsvF(hue / 360.0, color_.hsvSaturationF(), color_.valueF());
        moveTo(moved, true);
    });
    hue_->setObjectName(QStringLiteral("custom-color-hue"));
    column->addWidget(hue_);
    auto* row = new QHBoxLayout();
    row->setSpacing(kDesignerMetrics.rowGap);
    sample_ = new ColorSample(this);
    row->addWidget(sample_);
    MerovinTextFieldOptions options;
    options.controller = hex_;
    options.maxLength = kTypedHexMax;
    options.inputFormatters = {[](const QString&, const QString& proposed) { return filterTypedHex(proposed); }};
    options.onChanged = [this](const QString& text) { typed(text); };
    // Enter while the hex is incomplete still returns the last full colour: "#12" typed over
    // "#D6322D" closes with "#d6322d".
    options.onSubmitted = [this](const QString&) { closeMerovinSheetWith(this, result()); };
    auto* box = new MerovinTextField(options);
    box->setObjectName(QStringLiteral("custom-color-hex"));
    box->setFixedWidth(kDesignerMetrics.hexBoxWidth);
    if (QWidget* editor = box->editorWidget()) {
        editor->setFont(merovinFont(MerovinFontRole::bodyMedium, true));
    }
    row->addWidget(box);
    row->addStretch(1);
    column->addLayout(row);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = MerovinButton::secondary(texts::cancel(*texts), [this] { closeMerovinSheet(this); });
    cancel->setObjectName(QStringLiteral("custom-color-cancel"));
    buttons->addWidget(cancel);
    auto* use = new MerovinButton(texts::wizardUseColor(*texts), [this] { closeMerovinSheetWith(this, result()); });
    use->setObjectName(QStringLiteral("custom-color-use"));
    buttons->addWidget(use);
    column->addLayout(buttons);
    return frame;
}

QString DesignerColorDialog::result() const
{
    return hsvToHex(color_);
}

void DesignerColorDialog::moveTo(const QColor& color, bool rewriteText)
{
    color_ = color.toHsv();
    field_->setColor(color_);
    // A grey such as #808080 has no hue, so the bar stays where it was rather than jump to red.
    if (color_.hsvHueF() >= 0) {
        hue_->setHue(color_.hsvHueF() * 360);
    }
    sample_->update();
    if (rewriteText) {
        // The flag makes typed() ignore a change that setText() itself reports; parsing the
        // rounded 8-bit hex again would replace the finer HSV colour.
        writing_ = true;
        hex_->setText(hsvToHex(color_).toUpper());
        writing_ = false;
    }
}

void DesignerColorDialog::typed(const QString& text)
{
    if (writing_) {
        return;
    }
    // Incomplete text changes nothing, and complete text isn't rewritten, so "d6322d" stays as
    // typed, without "#" or capitals.
    if (const std::optional<QColor> moved = colorFromTypedHex(text)) {
        moveTo(*moved, false);
    }
}

QCoro::Task<std::optional<QString>> openDesignerColorDialog(QWidget* context, QString initial)
{
    MerovinSheetOptions options;
    options.maxWidth = kDesignerMetrics.colorDialogMaxWidth;
    MerovinSheetBuilder build = [initial]() -> QWidget* {
        return new MerovinSheetChrome(new DesignerColorDialog(initial));
    };
    QCoro::Task<std::optional<QString>> shown = showMerovinSheet<QString>(context, build, options);
    std::optional<QString> chosen = co_await std::move(shown);
    co_return chosen;
}

} // namespace merovin
