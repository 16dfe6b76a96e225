/*
 * Turns a pass draft into a PassScene, a list of positioned fills, texts, images and codes,
 * without painting or loading anything. faceData() first derives the colours, texts and stamp
 * state, then layoutPassFace() hands them to the classic, poster or Google layout. The classic and
 * Google faces work downwards with a running y and learn their height at the end, while the
 * poster's height follows from its width. Items are appended back to front, so a background has to
 * be pushed before what lies on it. Text is measured and broken here, so the heights belong to the
 * lines the scene carries.
 */
#include "app/widgets/pass_preview/pass_face_layout.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/pass_preview_metrics.h"
#include "app/l10n/upper_case_label.h"
#include "app/widgets/pass_preview/pass_sample_values.h"
#include "app/widgets/pass_preview/stamp_grids.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

const PassPreviewMetrics& m = kPassPreviewMetrics;

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with an opacity
// of 0.7 ends at 0.35.
QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Overwrites the spec's own letter spacing even when `tracking` is left at 0. The poster's fonts
// bypass this helper and keep the spacing of their specs.
QFont fontOf(MerovinFontSpec spec, double tracking = 0)
{
    spec.letterSpacing = tracking;
    return merovinFont(spec);
}

// A text broken into at most `maxLines` lines of `width`, the last one elided; a line height factor of 0
// keeps the font's own.
struct TextBlock {
    QStringList lines;
    QFont font;
    double lineHeight = 0;
    // The widest line as shown, capped at the width asked for. Callers may still give the text
    // item a wider box.
    double width = 0;
    double height() const { return lineHeight * lines.size(); }
};

// QTextLayout only decides where the lines break; their vertical placement comes from lineHeight.
// Even an empty text yields one line, so a blank value takes up the same height as a filled one.
TextBlock textBlock(const QString& text, const QFont& font, double width, int maxLines, double lineFactor = 0)
{
    TextBlock block;
    block.font = font;
    const QFontMetricsF metrics(font);
    // A factor relies on the font being sized in pixels, since pixelSize() is -1 for one set in
    // points. A 20 pixel font with factor 1.15 gives lines of 23.
    block.lineHeight = lineFactor > 0 ? font.pixelSize() * lineFactor : metrics.height();
    if (maxLines <= 1) {
        const QString line = metrics.elidedText(text, Qt::ElideRight, width);
        block.lines << line;
        block.width = std::min(width, metrics.horizontalAdvance(line));
        return block;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    while (block.lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width has to be set before the line's start and length are read, because it
        // determines how much text the line takes.
        line.setLineWidth(width);
        const bool last = block.lines.size() == maxLines - 1;
        // The last line gets all the remaining text, not just its own share, so that eliding can
        // show that something was cut. With two lines and breaks after "Alpha" and "Beta", the
        // second line elides "Beta Gamma" rather than showing a bare "Beta".
        const QString part = last ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength());
        // Trimming drops the space at the break, which would otherwise count towards the measured
        // width.
        const QString shown = last ? metrics.elidedText(part, Qt::ElideRight, width) : part.trimmed();
        block.lines << shown;
        block.width = std::max(block.width, std::min(width, metrics.horizontalAdvance(shown)));
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    Q_UNUSED(consumed);
    if (block.lines.isEmpty()) {
        block.lines << QString();
    }
    return block;
}

// Rounded up so that a box of this width does not elide the very text it was measured from.
double intrinsicWidth(const QString& text, const QFont& font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// The box takes its width from the caller and its height from the block. `alignEnd` therefore
// matters only where the box is wider than the text.
PassItem textItem(const TextBlock& block, const QPointF& at, double width, const QColor& color, bool alignEnd = false,
                  const QString& key = {})
{
    PassItem item;
    item.kind = PassItemKind::text;
    item.key = key;
    item.rect = QRectF(at, QSizeF(width, block.height()));
    item.lines = block.lines;
    item.font = block.font;
    item.lineHeight = block.lineHeight;
    item.color = color;
    item.alignEnd = alignEnd;
    return item;
}

PassItem fillItem(const QRectF& rect, const QColor& color, double radius = 0, const QString& key = {})
{
    PassItem item;
    item.kind = PassItemKind::fill;
    item.key = key;
    item.rect = rect;
    item.color = color;
    item.radius = radius;
    return item;
}

// Carries a key and a rectangle but no colour or content: it names an area of the scene, such as a
// whole field made of two texts.
PassItem markerItem(const QRectF& rect, const QString& key)
{
    PassItem item;
    item.kind = PassItemKind::marker;
    item.key = key;
    item.rect = rect;
    return item;
}

PassItem pictogramItem(PassPictogram pictogram, const QRectF& rect, const QColor& color, const QString& key = {})
{
    PassItem item;
    item.kind = PassItemKind::pictogram;
    item.pictogram = pictogram;
    item.key = key;
    item.rect = rect;
    item.color = color;
    return item;
}

// Fallback items are placed in card coordinates like the image itself, not relative to `rect`.
PassItem imageItem(const PassImageSource& source, const QRectF& rect, PassImageFit fit, const QString& key,
                   std::vector<PassItem> fallback = {})
{
    PassItem item;
    item.kind = PassItemKind::image;
    item.key = key;
    item.rect = rect;
    item.image = source;
    item.fit = fit;
    item.fallback = std::move(fallback);
    return item;
}

// Everything one face reads of the draft, computed once.
struct FaceData {
    // A reference, so the input must outlive this struct; layoutPassFace() keeps both within one
    // call.
    const PassFaceInput& input;
    QColor background{};
    QColor ink{};
    QColor label{};
    QString holder{};
    QString business{};
    bool showBusiness = true;
    PassFieldPlan plan{};
    int count = 0;
    int collected = 0;
    std::map<int, QString> badges{};
    StampStyle style{};
    bool qr = false;
};

FaceData faceData(const PassFaceInput& input)
{
    FaceData data{input};
    // The order matters: the ink is derived from the background and the label colour from the ink.
    data.background = previewBackground(input.draft.backgroundColor);
    data.ink = previewInk(data.background);
    data.label = previewLabelColor(data.ink);
    // A name of spaces alone counts as missing and gives way to the sample holder.
    data.holder = input.holderName.trimmed().isEmpty() ? kPreviewHolderName : input.holderName.trimmed();
    data.business = previewBusinessName(input.draft, input.businessFallback);
    // A draft without its own logo counts as having a wide one, so a logo that comes from a
    // fallback address is treated as wide.
    const bool wideLogo = !input.draft.logo || input.draft.logoIsWide;
    // The business name gives way only to a wide logo that is present; a narrow logo, or none at
    // all, keeps the name beside it.
    data.showBusiness = !input.logo || !wideLogo;
    const PassRowLabels& labels = input.draft.rowLabels;
    const bool apple = input.face == PassFace::apple;
    // Labels are upper-cased on the Apple faces only. The locale goes along because upper case
    // differs between languages, as with the Turkish dotted i.
    const auto label = [&](const QString& text) { return apple ? upperCaseLabel(text, input.localeName) : text; };
    data.plan = passFieldPlan(input.draft.subtype, {label(labels.points), kPreviewPointsValue},
                              {label(labels.stamps), previewStampsValue(input.draft.stampCount)});
    data.count = input.draft.stampCount;
    data.collected = previewCollectedStamps(input.draft.stampCount);
    data.badges = stampBadges(input.draft.rewardTiers);
    data.style = draftStampStyle(input.draft);
    // Every other barcode type, an empty one included, is drawn as Code 128.
    data.qr = input.draft.barcodeType == QStringLiteral("qrcode");
    return data;
}

// `index` counts from 0, while badges are keyed by stamp number from 1: index 4 looks up the badge
// of stamp 5. With 3 stamps collected, indexes 0 to 2 are filled.
PassItem slotItem(const FaceData& data, int index, const QRectF& rect)
{
    PassItem item;
    item.kind = PassItemKind::stampSlot;
    item.key = QStringLiteral("stamp-slot-%1").arg(index);
    item.rect = rect;
    const auto badge = data.badges.find(index + 1);
    item.slot.badge = badge == data.badges.end() ? QString() : badge->second;
    item.slot.filled = index < data.collected;
    item.slot.image = data.input.stamp;
    item.slot.style = data.style;
    return item;
}

// The white panel of the classic and Google faces, centred at `centreX` with its top at `top`; returns its
// height.
double addBarcodePanel(std::vector<PassItem>& items, const FaceData& data, double centreX, double top,
                       const QString& key)
{
    // The scale enlarges the code and its padding together, which keeps their proportions; the
    // corner radius stays as it is.
    const double s = data.input.barcodeScale;
    QSizeF inner;
    QMarginsF padding;
    if (data.qr) {
        inner = QSizeF(m.qrSide * s, m.qrSide * s);
        padding = QMarginsF(m.qrPadding * s, m.qrPadding * s, m.qrPadding * s, m.qrPadding * s);
    } else {
        inner = QSizeF(m.stubWidth * s, m.stubHeight * s);
        padding = QMarginsF(m.stubPaddingX * s, m.stubPaddingY * s, m.stubPaddingX * s, m.stubPaddingY * s);
    }
    const QSizeF outer(inner.width() + padding.left() + padding.right(),
                       inner.height() + padding.top() + padding.bottom());
    const QRectF panel(centreX - outer.width() / 2, top, outer.width(), outer.height());
    items.push_back(fillItem(panel, Qt::white, m.panelRadius, key));
    PassItem code;
    code.kind = data.qr ? PassItemKind::qr : PassItemKind::code128;
    code.key = data.qr ? QStringLiteral("preview-barcode-qr") : QStringLiteral("preview-barcode-128");
    code.rect = QRectF(panel.topLeft() + QPointF(padding.left(), padding.top()), inner);
    code.color = Qt::black;
    // Only the bar code carries unit widths; a QR item is left without them.
    if (!data.qr) {
        code.units = code128StubUnits();
    }
    items.push_back(code);
    return outer.height();
}

// Serves both as the direct content of an area without a banner and as the fallback of a banner
// image, so its items are placed inside `rect` in card coordinates.
std::vector<PassItem> bannerPlaceholder(const FaceData& data, const QRectF& rect)
{
    std::vector<PassItem> items;
    items.push_back(fillItem(rect, withAlpha(data.ink, m.placeholderOpacity), 0, QStringLiteral("banner-placeholder")));
    const QString text = data.input.bannerLabel;
    const TextBlock label =
        textBlock(text, fontOf(m.placeholderLabel, labelTracking(text, m.placeholderTracking)), rect.width(), 1);
    const double height = m.placeholderIcon + m.placeholderGap + label.height();
    // Icon, gap and label are centred as one stack: in an area 100 high, a stack of 40 starts 30
    // below the top.
    const double top = rect.top() + (rect.height() - height) / 2;
    const QColor faint = withAlpha(data.ink, 0.7);
    items.push_back(pictogramItem(
        PassPictogram::image,
        QRectF(rect.center().x() - m.placeholderIcon / 2, top, m.placeholderIcon, m.placeholderIcon), faint));
    items.push_back(textItem(label,
                             QPointF(rect.center().x() - label.width / 2, top + m.placeholderIcon + m.placeholderGap),
                             label.width, faint));
    return items;
}

// A label over its value; the block's width is the wider of the two unless `width` is given.
struct FieldBlock {
    TextBlock label;
    TextBlock value;
    double gap = 0;
    double width = 0;
    double height() const { return label.height() + gap + value.height(); }
};

// A negative width asks for the natural one, the wider of label and value. A given width may be
// narrower than the text, in which case both lines are elided to it.
FieldBlock classicField(const PassFieldRow& row, double width = -1)
{
    const QFont labelFont = fontOf(m.fieldLabel, labelTracking(row.label, m.fieldLabelTracking));
    const QFont valueFont = fontOf(m.fieldValue);
    const double natural = std::max(intrinsicWidth(row.label, labelFont), intrinsicWidth(row.value, valueFont));
    const double used = width < 0 ? natural : width;
    return {textBlock(row.label, labelFont, used, 1), textBlock(row.value, valueFont, used, 1), m.fieldValueGap, used};
}

// The marker spans label and value together, so the key stands for the whole field rather than for
// one of its texts.
void addField(std::vector<PassItem>& items, const FieldBlock& field, const QPointF& at, const FaceData& data,
              bool alignEnd, const QString& key)
{
    items.push_back(markerItem(QRectF(at, QSizeF(field.width, field.height())), key));
    items.push_back(textItem(field.label, at, field.width, data.label, alignEnd));
    items.push_back(
        textItem(field.value, at + QPointF(0, field.label.height() + field.gap), field.width, data.ink, alignEnd));
}

PassScene classicFace(const FaceData& data)
{
    const double w = data.input.width;
    PassScene scene;
    scene.radius = m.classicRadius;
    scene.background = data.background;
    auto& items = scene.items;

    // Header: logo, business name, top field, centred on one line.
    const FieldBlock top = classicField(data.plan.top);
    // Without a logo the storefront pictogram takes its place in the header, so the row is worked
    // out the same way in both cases.
    QSizeF logoSize(m.storefront, m.storefront);
    if (data.input.logo) {
        const bool wide = !data.input.draft.logo || data.input.draft.logoIsWide;
        logoSize = QSizeF(wide ? m.wideLogoWidth : m.logoHeight, m.logoHeight);
    }
    const double rowLeft = m.classicHeader.left();
    const double rowRight = w - m.classicHeader.right();
    const double fieldLeft = rowRight - top.width;
    TextBlock business;
    // The name gets what lies between the logo and the top field, which is why those are measured
    // first. With nameLeft at 90, fieldLeft at 250 and a gap of 10, it is elided to 150; the lower
    // bound of 0 covers a header with no room left.
    const double nameLeft = rowLeft + logoSize.width() + m.headerGap;
    if (data.showBusiness) {
        business =
            textBlock(data.business, fontOf(m.businessName), std::max(0.0, fieldLeft - m.headerGap - nameLeft), 1);
    }
    const double rowHeight = std::max({logoSize.height(), top.height(), data.showBusiness ? business.height() : 0.0});
    const double rowTop = m.classicHeader.top();
    // Places each part on the row's middle line: in a row 40 high, a part of 20 starts 10 below
    // the row's top.
    const auto centred = [&](double height) { return rowTop + (rowHeight - height) / 2; };
    const QRectF logoRect(QPointF(rowLeft, centred(logoSize.height())), logoSize);
    if (data.input.logo) {
        // The pictogram is centred by its own size, because the logo's box can have another
        // height.
        const QRectF fallback(QPointF(rowLeft, centred(m.storefront)), QSizeF(m.storefront, m.storefront));
        items.push_back(imageItem(*data.input.logo, logoRect, PassImageFit::fitStart,
                                  QStringLiteral("preview-logo-box"),
                                  {pictogramItem(PassPictogram::storefront, fallback, data.ink)}));
    } else {
        items.push_back(
            pictogramItem(PassPictogram::storefront, logoRect, data.ink, QStringLiteral("preview-storefront")));
    }
    if (data.showBusiness) {
        items.push_back(textItem(business, QPointF(nameLeft, centred(business.height())),
                                 fieldLeft - m.headerGap - nameLeft, data.ink, false,
                                 QStringLiteral("preview-business-name")));
    }
    // The field's box ends at the header's right edge, and aligning to the end keeps the shorter
    // of its two lines flush with that edge.
    addField(items, top, QPointF(fieldLeft, centred(top.height())), data, true, QStringLiteral("preview-top-field"));
    double y = rowTop + rowHeight + m.classicHeader.bottom();

    // Banner strip with its veil and stamps.
    const QRectF strip(0, y, w, w / m.bannerRatio);
    if (data.input.banner) {
        items.push_back(imageItem(*data.input.banner, strip, PassImageFit::cover, QStringLiteral("preview-banner"),
                                  bannerPlaceholder(data, strip)));
    } else {
        // With no banner at all, the same placeholder goes into the scene directly instead of
        // being attached to an image as its fallback.
        for (PassItem& item : bannerPlaceholder(data, strip)) {
            items.push_back(std::move(item));
        }
    }
    if (data.plan.stamps) {
        // The veil has to come after the banner and before the stamps, so that it darkens the
        // picture but not the slots.
        items.push_back(fillItem(strip, withAlpha(Qt::black, m.veilOpacity), 0, QStringLiteral("preview-veil")));
        // Insets the sides only; the stamps may use the full height of the strip.
        const QRectF box = strip.adjusted(m.stampInset, 0, -m.stampInset, 0);
        items.push_back(markerItem(box, QStringLiteral("preview-stamps")));
        const ClassicStampStrip stamps = classicStampStrip(data.count, box);
        for (std::size_t i = 0; i < stamps.rows.size(); ++i) {
            items.push_back(markerItem(stamps.rows[i], QStringLiteral("stamp-row-%1").arg(i)));
        }
        for (const PosterStampSlot& slot : stamps.places) {
            items.push_back(slotItem(data, slot.index, QRectF(slot.x, slot.y, slot.size, slot.size)));
        }
    }
    y = strip.bottom() + m.fieldRowTop;

    // Holder and extra fields, top-aligned.
    std::vector<FieldBlock> extras;
    double extrasWidth = 0;
    // The extra fields are measured before the holder, because each takes its natural width plus a
    // gap and the holder gets the rest.
    for (const PassFieldRow& row : data.plan.extras) {
        extras.push_back(classicField(row));
        extrasWidth += m.extraFieldGap + extras.back().width;
    }
    // On a card 320 wide with sides of 16 and one extra field of 60 after a gap of 12, the holder
    // gets 320 - 32 - 72 = 216. The extra field then starts at 16 + 216 + 12 = 244 and ends at
    // 304, exactly the right side margin.
    const double holderWidth = w - 2 * m.fieldRowSide - extrasWidth;
    // The member label is upper-cased here and not in faceData(), since this is the only face that
    // shows it.
    const FieldBlock holder = classicField(
        {upperCaseLabel(data.input.draft.rowLabels.memberName, data.input.localeName), data.holder}, holderWidth);
    addField(items, holder, QPointF(m.fieldRowSide, y), data, false, QStringLiteral("preview-holder-field"));
    double fieldHeight = holder.height();
    double x = m.fieldRowSide + holderWidth;
    for (std::size_t i = 0; i < extras.size(); ++i) {
        x += m.extraFieldGap;
        addField(items, extras[i], QPointF(x, y), data, true, QStringLiteral("preview-extra-field-%1").arg(i));
        x += extras[i].width;
        fieldHeight = std::max(fieldHeight, extras[i].height());
    }
    // The gap below the fields depends on what follows: the barcode panel, which adds its own
    // bottom gap after it, or the end of the card.
    y += fieldHeight + (data.input.showBarcode ? m.fieldRowBottomWithBarcode : m.fieldRowBottom);

    if (data.input.showBarcode) {
        y += addBarcodePanel(items, data, w / 2, y, QStringLiteral("preview-barcode-panel"));
        y += m.classicBarcodeBottom;
    }
    scene.size = QSizeF(w, y);
    return scene;
}

// A right-aligned label over a mono value, sized in proportion to the poster.
FieldBlock posterField(const PassFieldRow& row, const MerovinFontSpec& label, const MerovinFontSpec& value,
                       double posterWidth, double gap)
{
    const QFont labelFont = merovinFont(label, posterWidth);
    const QFont valueFont = merovinFont(value, posterWidth);
    const double width = std::max(intrinsicWidth(row.label, labelFont), intrinsicWidth(row.value, valueFont));
    // The factor replaces the font's own line height, so the height of a poster field follows from
    // the pixel size alone.
    return {textBlock(row.label, labelFont, width, 1, 1.15), textBlock(row.value, valueFont, width, 1, 1.15), gap,
            width};
}

// Unlike the other faces, the size is known from the start, and nearly every measure is a fraction
// of the width or height. The rows can therefore be placed from the bottom as well as the top, and
// the layout grows with the card.
PassScene posterFace(const FaceData& data)
{
    const double w = data.input.width;
    const double h = w / m.posterRatio;
    const double r = 0.038 * w;
    PassScene scene;
    scene.size = QSizeF(w, h);
    scene.radius = r;
    scene.shadow = true;
    scene.background = data.background;
    auto& items = scene.items;
    if (data.input.artwork) {
        // The artwork is a square as high as the card and centred on it. On a card 300 wide and
        // 400 high it starts at -50, so 50 hang over on each side.
        items.push_back(imageItem(*data.input.artwork, QRectF((w - h) / 2, 0, h, h), PassImageFit::cover,
                                  QStringLiteral("poster-artwork")));
    }
    PassItem shade;
    shade.kind = PassItemKind::gradient;
    shade.key = QStringLiteral("poster-shade");
    shade.rect = QRectF(0, 0, w, h);
    // The shade runs straight down: about 40 percent black at the top, clear from 0.2 to 0.62 of
    // the height, and about 45 percent black at the bottom, behind the two rows of text.
    shade.from = QPointF(0.5, 0);
    shade.to = QPointF(0.5, 1);
    shade.stops = {{0, QColor::fromRgba(0x66000000)},
                   {0.2, QColor::fromRgba(0x00000000)},
                   {0.62, QColor::fromRgba(0x00000000)},
                   {1, QColor::fromRgba(0x73000000)}};
    items.push_back(shade);
    if (data.plan.stamps) {
        // The height is passed before the width. The slots come back in card coordinates and are
        // used without an offset.
        for (const PosterStampSlot& slot : posterStampGrid(data.count, h, w)) {
            items.push_back(slotItem(data, slot.index, QRectF(slot.x, slot.y, slot.size, slot.size)));
        }
    }

    // Top row: the logo taking the free width, then the top field.
    const double rowTop = 0.024 * h;
    const FieldBlock top = posterField(data.plan.top, m.posterTopLabel, m.posterTopValue, w, 0.006 * w);
    // The right margin equals the corner radius, which serves as side margin and gap throughout
    // this face.
    const double fieldLeft = w - r - top.width;
    if (data.input.logo) {
        // One `r` is the left margin, the other the gap before the field. With w = 400, r = 15.2
        // and a field 60 wide, fieldLeft is 324.8 and the logo may take 294.4.
        const QRectF box(r, rowTop + 0.012 * h, std::max(0.0, fieldLeft - r - r), 0.058 * w);
        const QRectF fallback(r, box.top(), 0.06 * w, 0.06 * w);
        items.push_back(imageItem(*data.input.logo, box, PassImageFit::fitStart, QStringLiteral("poster-logo"),
                                  {pictogramItem(PassPictogram::storefront, fallback, data.ink)}));
    } else {
        items.push_back(pictogramItem(PassPictogram::storefront, QRectF(r, rowTop + 0.012 * h, 0.06 * w, 0.06 * w),
                                      data.ink, QStringLiteral("poster-storefront")));
    }
    addField(items, top, QPointF(fieldLeft, rowTop), data, true, QStringLiteral("poster-top-field"));

    // Barcode.
    if (data.input.showBarcode) {
        // The panel is sized from the card alone; barcodeScale plays no part here. A QR panel on a
        // card 400 wide is 168.8 wide, with a padding of about 11.5 and a code of about 145.8.
        const double x = (data.qr ? 0.422 : 0.64) * w;
        const double pad = 0.068 * x;
        const double inner = x - 2 * pad;
        // A QR code is square, while the bars keep the proportions of the stub.
        const double innerHeight = data.qr ? inner : inner * m.stubHeight / m.stubWidth;
        // The top edge is the same for both kinds of code; only the width and height of the panel
        // differ.
        const QRectF panel((w - x) / 2, 0.463 * h, x, innerHeight + 2 * pad);
        items.push_back(fillItem(panel, Qt::white, 0.028 * x, QStringLiteral("poster-barcode")));
        PassItem code;
        code.kind = data.qr ? PassItemKind::qr : PassItemKind::code128;
        code.key = data.qr ? QStringLiteral("preview-barcode-qr") : QStringLiteral("preview-barcode-128");
        code.rect = QRectF(panel.left() + pad, panel.top() + pad, inner, innerHeight);
        code.color = Qt::black;
        if (!data.qr) {
            code.units = code128StubUnits();
        }
        items.push_back(code);
    }

    // Bottom row: the holder as the title, then the extra fields, bottom-aligned.
    const double rowBottom = h - 0.1 * h;
    std::vector<FieldBlock> extras;
    double extrasWidth = 0;
    for (const PassFieldRow& row : data.plan.extras) {
        extras.push_back(posterField(row, m.posterFieldLabel, m.posterFieldValue, w, 0.006 * w));
        extrasWidth += r + extras.back().width;
    }
    // The holder's name gets what the extra fields leave, each of them costing its width plus one
    // `r`. The walk below therefore ends at w - r, level with the top field.
    const double titleWidth = w - 2 * r - extrasWidth;
    const TextBlock title = textBlock(data.holder, merovinFont(m.posterTitle, w), titleWidth, 2, 1.05);
    // Placed by its bottom edge, so a name that wraps to two lines grows upwards and leaves the
    // foot of the row where it was.
    items.push_back(textItem(title, QPointF(r, rowBottom - title.height()), titleWidth, data.ink, false,
                             QStringLiteral("poster-title")));
    double x = r + titleWidth;
    for (std::size_t i = 0; i < extras.size(); ++i) {
        x += r;
        // The fields end slightly above the bottom of the title, by 0.6 percent of the width, and
        // taller ones also grow upwards.
        const double fieldTop = rowBottom - 0.006 * w - extras[i].height();
        addField(items, extras[i], QPointF(x, fieldTop), data, true, QStringLiteral("poster-extra-field-%1").arg(i));
        x += extras[i].width;
    }

    PassItem border;
    border.kind = PassItemKind::border;
    border.key = QStringLiteral("poster-border");
    border.rect = QRectF(0, 0, w, h);
    border.radius = r;
    border.width = 1;
    border.color = withAlpha(Qt::white, m.borderOpacity);
    // The border goes into the overlay, separate from the items, because the artwork and shade
    // among those reach to the card's edges.
    scene.overlay.push_back(border);
    return scene;
}

PassScene googleFace(const FaceData& data)
{
    const PassFaceInput& input = data.input;
    const double w = input.width;
    PassScene scene;
    scene.radius = m.googleRadius;
    scene.background = data.background;
    auto& items = scene.items;
    // Has to be the first item: the card's height is not known yet, and the last step fills in the
    // rectangle through items.front().
    items.push_back(markerItem(QRectF(), QStringLiteral("google-card")));

    const bool wideLogo = !input.draft.logo || input.draft.logoIsWide;
    // A wide logo does not go into the circle, so the icon takes its place. With neither, the
    // circle is left out and the business name starts at the left margin.
    const std::optional<PassImageSource> logo = wideLogo ? input.icon : input.logo;
    const QString name = input.draft.name.trimmed();
    // A blank draft name falls back to the business name; if that is empty too, the title block
    // and the gap above it are skipped.
    const QString title = name.isEmpty() ? data.business : name;
    // Stamps need the hero area even when there is no banner to show in it.
    const bool hero = input.banner.has_value() || data.plan.stamps;

    // Header.
    double y = m.googleHeader.top();
    double x = m.googleHeader.left();
    // Worked out before `x` moves past the circle, hence the explicit deduction. With w = 300,
    // margins of 16, a circle of 32 and a gap of 12, the name gets 300 - 16 - 16 - 44 = 224.
    const double nameWidth = w - m.googleHeader.right() - x - (logo ? m.logoCircle + m.logoCircleGap : 0);
    const TextBlock business = textBlock(data.business, fontOf(m.googleBusinessName), std::max(0.0, nameWidth), 1);
    const double rowHeight = std::max(logo ? m.logoCircle : 0.0, business.height());
    if (logo) {
        const QRectF circle(x, y + (rowHeight - m.logoCircle) / 2, m.logoCircle, m.logoCircle);
        // Lies under the logo, so its transparent parts, or the fallback pictogram, show on white
        // rather than on the card's colour.
        items.push_back(fillItem(circle, Qt::white, m.logoCircle / 2));
        const QRectF storefront(circle.center().x() - m.googleStorefront / 2,
                                circle.center().y() - m.googleStorefront / 2, m.googleStorefront, m.googleStorefront);
        items.push_back(imageItem(*logo, circle, PassImageFit::circle, QStringLiteral("google-logo-circle"),
                                  {pictogramItem(PassPictogram::storefront, storefront, data.ink)}));
        x += m.logoCircle + m.logoCircleGap;
    }
    items.push_back(textItem(business, QPointF(x, y + (rowHeight - business.height()) / 2), std::max(0.0, nameWidth),
                             data.ink, false, QStringLiteral("google-business-name")));
    y += rowHeight + m.googleHeader.bottom();
    items.push_back(fillItem(QRectF(0, y, w, 1), withAlpha(data.ink, m.ruleOpacity), 0, QStringLiteral("google-rule")));
    // Steps over the rule, which is 1 high.
    y += 1;

    const double inner = w - 2 * m.googleSide;
    if (!title.isEmpty()) {
        y += m.googleTop;
        const TextBlock block = textBlock(title, fontOf(m.googleTitle), inner, 2, m.googleTitleLineHeight);
        items.push_back(
            textItem(block, QPointF(m.googleSide, y), inner, data.ink, false, QStringLiteral("google-title")));
        y += block.height();
    }

    // Field row.
    y += m.googleTop;
    const QFont labelFont = fontOf(m.googleLabel);
    const QFont valueFont = fontOf(m.googleValue);
    x = m.googleSide;
    double fieldsHeight = 0;
    const double fieldsTop = y;
    for (std::size_t i = 0; i < data.plan.googleRow.size(); ++i) {
        const PassFieldRow& row = data.plan.googleRow[i];
        if (i > 0) {
            x += m.googleFieldGap;
        }
        // A field takes its natural width, but no more than is left before the right margin: with
        // a side of 16, an inner width of 280 and x at 250, that is 46. Later fields are thus
        // elided, down to a width of 0, rather than running off the card.
        const double width =
            std::min(std::max(intrinsicWidth(row.label, labelFont), intrinsicWidth(row.value, valueFont)),
                     std::max(0.0, m.googleSide + inner - x));
        const FieldBlock field{textBlock(row.label, labelFont, width, 1), textBlock(row.value, valueFont, width, 1),
                               m.googleValueGap, width};
        addField(items, field, QPointF(x, y), data, false, QStringLiteral("google-field-%1").arg(i));
        x += width;
        fieldsHeight = std::max(fieldsHeight, field.height());
    }
    // Added after the fields because its height is that of the tallest one. It spans the full
    // inner width even where the fields fill less.
    items.push_back(markerItem(QRectF(m.googleSide, fieldsTop, inner, fieldsHeight), QStringLiteral("google-fields")));
    y += fieldsHeight;

    if (input.showBarcode) {
        y += m.googleBarcodeTop;
        y += addBarcodePanel(items, data, w / 2, y, QStringLiteral("google-barcode-panel"));
    }
    // This gap is either the space above the hero area or the closing space of a card that ends
    // here.
    y += hero ? m.heroGap : m.closingGap;

    if (hero) {
        const QRectF area(0, y, w, w * m.heroHeight / m.heroWidth);
        if (input.banner) {
            items.push_back(imageItem(*input.banner, area, PassImageFit::cover, QStringLiteral("google-hero"),
                                      bannerPlaceholder(data, area)));
        } else {
            // Stamps without a banner get a plain tint, not the placeholder, whose icon and label
            // would sit underneath the slots.
            items.push_back(
                fillItem(area, withAlpha(data.ink, m.placeholderOpacity), 0, QStringLiteral("google-hero")));
        }
        if (data.plan.stamps) {
            // The grid knows only the number of stamps, so its slots are in units of heroWidth and
            // have to be scaled to the card and moved down to the area. On a card half as wide as
            // heroWidth, a slot at x 100 with size 60 lands at 50 with size 30.
            const double f = w / m.heroWidth;
            items.push_back(markerItem(area, QStringLiteral("google-hero-stamps")));
            for (const PosterStampSlot& slot : googleHeroStampGrid(data.count)) {
                items.push_back(slotItem(data, slot.index,
                                         QRectF(slot.x * f, area.top() + slot.y * f, slot.size * f, slot.size * f)));
            }
        }
        // The hero area closes the card, with no space added below it.
        y = area.bottom();
    }
    scene.size = QSizeF(w, y);
    // Completes the card marker, now that the height is known.
    items.front().rect = QRectF(QPointF(0, 0), scene.size);
    return scene;
}

} // namespace

const std::vector<int>& code128StubUnits()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<int> units{2, 1, 3, 1, 2, 1, 1, 3, 2, 1, 2, 4, 1, 2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 2, 1,
                                        4, 1, 2, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 4, 1, 2, 1, 1, 3, 2, 2, 1, 1, 3, 2};
    return units;
}

// The Google face is tested first, so `poster` has no effect on it and chooses only between the
// two Apple layouts.
PassScene layoutPassFace(const PassFaceInput& input)
{
    const FaceData data = faceData(input);
    if (input.face == PassFace::google) {
        return googleFace(data);
    }
    return input.poster ? posterFace(data) : classicFace(data);
}

} // namespace merovin
