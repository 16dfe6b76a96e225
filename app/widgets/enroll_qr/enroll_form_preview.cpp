/*
 * Paints a scaled preview of the public enrolment page from a preset (colours) and a config (texts
 * and fields). Everything is measured and drawn in layout units; paintEvent scales the painter
 * once, so the widget's width sets the size while line breaks stay the same. layoutHeight adds up
 * the blocks and heightForWidth turns the sum into pixels for the parent layout. paintEvent walks
 * the same blocks with a running y, so a block added or resized in one must be changed in the
 * other too.
 */
#include "app/widgets/enroll_qr/enroll_form_preview.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/models/color_contrast.h"
#include "app/utils/dial_code.h"
#include "app/widgets/enroll_qr/enroll_resources.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace merovin {

namespace {

// Lengths in the 375-unit layout of the public page.
constexpr qreal kPad = 20;
// The logo box is a fixed size whatever the image, so a new logo does not change the page's
// height.
constexpr qreal kLogoWidth = 150;
constexpr qreal kLogoHeight = 100;
constexpr qreal kGap = 16;
constexpr qreal kTitleHeight = 34;
constexpr qreal kFieldHeight = 56;
// Taller than a plain field: the caption takes the upper half and the three options the lower.
constexpr qreal kGenderHeight = 88;
constexpr qreal kConsentHeight = 64;
constexpr qreal kButtonHeight = 54;
// Includes kFooterGap: 8 units below the dividing line, then 32 for the words and the logo.
constexpr qreal kFooterHeight = 40;
constexpr qreal kFooterGap = 8;
constexpr qreal kFooterLogoHeight = 17;
constexpr qreal kFooterLogoGap = 6;
// The subtitle is the title's ink, muted.
constexpr qreal kSubtitleOpacity = 0.65;

// Falls back when hexToColor cannot read the text, so a bad preset value still gives a drawable
// page.
QColor colorOr(const QString& hex, const QColor& fallback)
{
    return hexToColor(hex).value_or(fallback);
}

// Sets the alpha and does not multiply it: a colour that was already translucent loses its own
// alpha.
QColor faded(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

QString enrollConsentWithoutTags(const QString& text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]+>"));
    QString plain = text;
    return plain.replace(tags, QString());
}

// Without a country the dial code stays empty, and phone fields are then drawn like any other
// field.
EnrollFormPreview::EnrollFormPreview(EnrollPreset preset, EnrollConfig config, QString businessName, QImage logo,
                                     std::optional<QString> country, QWidget* parent)
    : QWidget(parent), preset_(std::move(preset)), config_(std::move(config)), businessName_(std::move(businessName)),
      logo_(std::move(logo)), dialCode_(country ? dialCodeFor(*country) : std::nullopt)
{
    setObjectName(QStringLiteral("enroll-form-preview"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and the page would not keep
    // its proportions.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void EnrollFormPreview::setContent(const EnrollPreset& preset, const EnrollConfig& config)
{
    preset_ = preset;
    config_ = config;
    // Texts and fields change the height, so the parent layout has to ask again; a repaint alone
    // would draw into the old size.
    updateGeometry();
    update();
}

void EnrollFormPreview::setLogo(const QImage& logo)
{
    logo_ = logo;
    update();
}

// A title of nothing but spaces counts as missing and gives way to the join text with the business
// name. titleHeight and paintEvent both use this, so the measured text is the drawn one.
QString EnrollFormPreview::shownTitle() const
{
    const QString title = config_.title.value_or(QString()).trimmed();
    return title.isEmpty() ? texts::enrollFormJoin(*ScreenTexts(nullptr), businessName_) : title;
}

qreal EnrollFormPreview::titleHeight() const
{
    // A long title wraps onto more lines instead of being cut at both ends.
    const QFontMetricsF metrics(merovinFont(MerovinFontRole::headline));
    // The 10000 is just a height the text will not reach, so that only the width limits it: a
    // previewWidth of 375 wraps lines at 335.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, kEnrollMetrics.previewWidth - 2 * kPad, 10000),
                                               Qt::AlignHCenter | Qt::TextWordWrap, shownTitle());
    // One line measuring 29.3 still gets 34 units; two lines measuring 58.6 get 59.
    return std::max(kTitleHeight, std::ceil(needed.height()));
}

// Zero stands for no subtitle; layoutHeight and paintEvent both test for it and then leave out the
// gap as well.
qreal EnrollFormPreview::subtitleHeight() const
{
    const QString subtitle = config_.subtitle.value_or(QString()).trimmed();
    if (subtitle.isEmpty()) {
        return 0;
    }
    const QFontMetricsF metrics(merovinFont(MerovinFontRole::body));
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, kEnrollMetrics.previewWidth - 2 * kPad, 10000),
                                               Qt::AlignHCenter | Qt::TextWordWrap, subtitle);
    return std::ceil(needed.height());
}

// Height of the page in layout units. With a one-line title, no subtitle and no consent, the head
// takes 20 + 100 + 16 + 34 + 16 = 186; two plain fields and a gender field add 64 + 64 + 96 = 224;
// button, gap, footer and padding add 130, which makes 540.
qreal EnrollFormPreview::layoutHeight() const
{
    qreal height = kPad + kLogoHeight + kGap + titleHeight() + kGap;
    if (const qreal subtitle = subtitleHeight(); subtitle > 0) {
        height += subtitle + kGap;
    }
    for (const EnrollFieldSpec& field : config_.fields) {
        height += (field.type == EnrollFieldType::sex ? kGenderHeight : kFieldHeight) + kGap / 2;
    }
    if (!config_.consentText.value_or(QString()).trimmed().isEmpty()) {
        height += kConsentHeight + kGap;
    }
    return height + kButtonHeight + kGap + kFooterHeight + kPad;
}

int EnrollFormPreview::heightForWidth(int width) const
{
    // A layout may offer more than a fixed width; the page is drawn at the width it keeps.
    const int kept = std::min(width, maximumWidth());
    // Rounded up so the last row is not cut. With a layout height of 540 and a previewWidth of
    // 375, a width of 300 gives 432.
    return qCeil(layoutHeight() * kept / kEnrollMetrics.previewWidth);
}

QSize EnrollFormPreview::sizeHint() const
{
    return {kEnrollMetrics.previewWidth, heightForWidth(kEnrollMetrics.previewWidth)};
}

void EnrollFormPreview::paintEvent(QPaintEvent*)
{
    const ScreenTexts texts(nullptr);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on all coordinates are layout units, not pixels; at previewWidth the scale is 1.
    const qreal scale = width() / static_cast<qreal>(kEnrollMetrics.previewWidth);
    painter.scale(scale, scale);
    const qreal w = kEnrollMetrics.previewWidth;
    const QColor background = colorOr(preset_.backgroundColor, palette::color(palette::kLine));
    // Decides whether the consent box further down is tinted with black or with white.
    const bool light = colorBrightness(background) >= 128;
    // An unreadable text colour is treated like a missing one: the ink is then chosen to suit the
    // background.
    const QColor ink = preset_.textColor ? colorOr(*preset_.textColor, readableOn(background)) : readableOn(background);
    const QColor button = colorOr(preset_.buttonColor, palette::color(palette::kAccent));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0, 0, w, layoutHeight()), kEnrollMetrics.previewRadius,
                            kEnrollMetrics.previewRadius);

    qreal y = kPad;
    const QRectF logoBox((w - kLogoWidth) / 2, y, kLogoWidth, kLogoHeight);
    if (!logo_.isNull()) {
        // Fits the whole image into the box and centres it, enlarging small ones too: 600 by 200
        // becomes 150 by 50, with 25 units free above and below.
        const QSizeF fitted = QSizeF(logo_.size()).scaled(logoBox.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(logoBox.center().x() - fitted.width() / 2, logoBox.center().y() - fitted.height() / 2,
                                 fitted.width(), fitted.height()),
                          logo_);
    } else {
        painter.setBrush(QColor(0xEE, 0xEE, 0xEE));
        painter.drawRect(logoBox);
        painter.setPen(palette::color(palette::kMuted));
        painter.setFont(merovinFont(MerovinFontRole::label));
        painter.drawText(logoBox, Qt::AlignCenter, texts::noLogo(*texts));
    }
    y += kLogoHeight + kGap;
    // The same measure that layoutHeight used, so a wrapped title pushes the rest down by just
    // what was reserved for it.
    const qreal titleSpan = titleHeight();
    painter.setPen(ink);
    painter.setFont(merovinFont(MerovinFontRole::headline));
    painter.drawText(QRectF(kPad, y, w - 2 * kPad, titleSpan), Qt::AlignCenter | Qt::TextWordWrap, shownTitle());
    y += titleSpan + kGap;
    if (const qreal subtitleSpan = subtitleHeight(); subtitleSpan > 0) {
        painter.setPen(faded(ink, kSubtitleOpacity));
        painter.setFont(merovinFont(MerovinFontRole::body));
        painter.drawText(QRectF(kPad, y, w - 2 * kPad, subtitleSpan), Qt::AlignHCenter | Qt::TextWordWrap,
                         config_.subtitle.value_or(QString()).trimmed());
        y += subtitleSpan + kGap;
    }

    for (const EnrollFieldSpec& field : config_.fields) {
        const QString caption = field.label + (field.required ? QStringLiteral(" *") : QString());
        const qreal height = field.type == EnrollFieldType::sex ? kGenderHeight : kFieldHeight;
        const QRectF box(kPad, y, w - 2 * kPad, height);
        painter.setPen(Qt::NoPen);
        // Field boxes are white whatever the preset, so the texts in them use fixed dark tones or
        // palette colours and not the ink.
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 8, 8);
        painter.setFont(merovinFont(MerovinFontRole::body));
        if (field.type == EnrollFieldType::sex) {
            painter.setPen(QColor(0x33, 0x33, 0x33));
            // In the 88-unit box the caption spans 8 to 44 and the options 48 to 76, so they do
            // not overlap.
            painter.drawText(box.adjusted(14, 8, -14, -box.height() / 2), Qt::AlignLeft | Qt::AlignVCenter, caption);
            const QStringList options{texts::enrollPreviewGenderMale(*texts), texts::enrollPreviewGenderFemale(*texts),
                                      texts::enrollPreviewGenderOther(*texts)};
            // The 14-unit margins on both sides come off first: a box of 335 gives three columns
            // of about 102.
            const qreal optionWidth = (box.width() - 28) / 3;
            for (int i = 0; i < options.size(); ++i) {
                const QRectF option(box.left() + 14 + i * optionWidth, box.center().y() + 4, optionWidth, 28);
                painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(QRectF(option.left(), option.center().y() - 7, 14, 14));
                painter.setPen(QColor(0x33, 0x33, 0x33));
                painter.drawText(option.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, options[i]);
            }
        } else if (field.type == EnrollFieldType::tel && dialCode_) {
            // The dial code stands where typed text would be, and the caption moves up as a small
            // hint along the top edge.
            painter.setPen(QColor(0x33, 0x33, 0x33));
            painter.drawText(box.adjusted(14, 0, -14, 0), Qt::AlignLeft | Qt::AlignVCenter, *dialCode_);
            painter.setFont(merovinFont(kEnrollMetrics.dialCodeHint));
            painter.setPen(palette::color(palette::kMuted));
            painter.drawText(QRectF(box.left() + 10, box.top() + 2, box.width() - 20, 14), Qt::AlignLeft, caption);
        } else {
            painter.setPen(palette::color(palette::kSecondary));
            // The 54 is the left margin of 14 plus 40 on the right, which keeps the caption clear
            // of the calendar icon starting 32 units from the edge. A long caption ends in an
            // ellipsis.
            painter.drawText(box.adjusted(14, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(caption, Qt::ElideRight, qRound(box.width() - 54)));
            if (field.type == EnrollFieldType::bday) {
                paintMerovinIcon(painter, QRectF(box.right() - 32, box.center().y() - 10, 20, 20),
                                 MerovinIcon::outlined(QStringLiteral("calendar_today")),
                                 palette::color(palette::kSecondary));
            }
        }
        y += height + kGap / 2;
    }

    const QString consent = config_.consentText.value_or(QString()).trimmed();
    if (!consent.isEmpty()) {
        // Half a gap before and half after the box make up the one kGap that layoutHeight adds to
        // kConsentHeight.
        y += kGap / 2;
        const QColor tone = light ? QColor(Qt::black) : QColor(Qt::white);
        // The box keeps its 64 units however long the text is, which is why layoutHeight does not
        // measure the consent.
        const QRectF box(kPad, y, w - 2 * kPad, kConsentHeight);
        painter.setPen(QPen(faded(tone, 0.2), 1));
        painter.setBrush(faded(tone, light ? 0.08 : 0.15));
        painter.drawRoundedRect(box, 8, 8);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(tone, 1.5));
        painter.drawRoundedRect(QRectF(box.left() + 12, box.top() + 12, 16, 16), 3, 3);
        painter.setFont(merovinFont(MerovinFontRole::caption));
        // Starts at 38, which is 10 units right of the tick box that ends at 28.
        painter.drawText(box.adjusted(38, 10, -10, -8), Qt::TextWordWrap, enrollConsentWithoutTags(consent));
        y += kConsentHeight + kGap / 2;
    }
    y += kGap / 2;
    const QRectF buttonBox(kPad, y, w - 2 * kPad, kButtonHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(button);
    painter.drawRoundedRect(buttonBox, 12, 12);
    // The caption colour follows the button's own colour, not the page's ink.
    painter.setPen(readableOn(button));
    painter.setFont(merovinFont(MerovinFontRole::subtitleBold));
    painter.drawText(buttonBox, Qt::AlignCenter, texts::enrollFormButton(*texts));
    y += kButtonHeight + kGap;
    painter.setPen(QPen(faded(ink, 0.8), 0.5));
    painter.drawLine(QPointF(kPad, y), QPointF(w - kPad, y));
    paintPoweredBy(painter, QRectF(kPad, y + kFooterGap, w - 2 * kPad, kFooterHeight - kFooterGap), faded(ink, 0.8));
}

// Renders the logo in one colour at the given height. The result is a null image when the SVG
// cannot be loaded or has no size, so callers must check for that.
QImage enrollFooterLogo(const QColor& ink, qreal height, qreal devicePixelRatio)
{
    // Comes first because the SVG is read from this resource.
    ensureEnrollResources();
    QSvgRenderer renderer(QStringLiteral(":/enroll/merovin-logo-dark.svg"));
    const QSizeF natural = renderer.defaultSize();
    // The empty-size check also keeps the division by the natural height below from dividing by
    // zero.
    if (!renderer.isValid() || natural.isEmpty()) {
        return {};
    }
    // Keeps the proportions: a natural 120 by 30 at height 17 becomes 68 by 17, and at a pixel
    // ratio of 2 the image holds 136 by 34 pixels.
    const QSizeF size(natural.width() * height / natural.height(), height);
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image's pixels are read.
        QPainter paint(&image);
        renderer.render(&paint);
    }
    // One colour: the logo's light parts become the ink, its dark parts fall away.
    QImage tinted(image.size(), QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        QRgb* out = reinterpret_cast<QRgb*>(tinted.scanLine(row));
        for (int x = 0; x < image.width(); ++x) {
            // The stored colours are premultiplied; undoing that keeps a half-transparent white as
            // light as a solid one.
            const QColor pixel = QColor::fromRgba(qUnpremultiply(in[x]));
            const double light = pixel.lightnessF();
            // Lightness becomes opacity: with an ink alpha of 0.8, solid white gives 204, a mid
            // grey about 102 and black 0. The values are not premultiplied, which is why tinted
            // uses plain ARGB32.
            out[x] = qRgba(ink.red(), ink.green(), ink.blue(), qRound(pixel.alpha() * light * ink.alphaF()));
        }
    }
    // Makes the image draw at its logical height instead of its pixel height.
    tinted.setDevicePixelRatio(devicePixelRatio);
    return tinted;
}

// Centres the words and the logo as one group: words of 60, a gap of 6 and a logo of 68 make 134,
// so in a box centred on 187.5 they start at 120.5. Without a logo the words alone are centred.
void EnrollFormPreview::paintPoweredBy(QPainter& painter, const QRectF& box, const QColor& ink) const
{
    const QString words = QStringLiteral("Powered by");
    const QFont font = merovinFont(MerovinFontRole::caption);
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(words);
    const QImage logo = enrollFooterLogo(ink, kFooterLogoHeight, painter.device()->devicePixelRatioF());
    // QImage::width counts pixels, so it is divided by the ratio to match the text's units.
    const qreal logoWidth = logo.isNull() ? 0 : logo.width() / logo.devicePixelRatio();
    const qreal total = textWidth + (logo.isNull() ? 0 : kFooterLogoGap + logoWidth);
    const qreal left = box.center().x() - total / 2;
    painter.setPen(ink);
    painter.setFont(font);
    painter.drawText(QRectF(left, box.top(), textWidth, box.height()), Qt::AlignVCenter | Qt::AlignLeft, words);
    if (!logo.isNull()) {
        painter.drawImage(QPointF(left + textWidth + kFooterLogoGap, box.center().y() - kFooterLogoHeight / 2), logo);
    }
}

} // namespace merovin
