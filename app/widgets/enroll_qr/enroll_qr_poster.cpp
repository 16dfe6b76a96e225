/*
 * Draws a sign-up poster by turning the chosen design into a list of pieces stacked from top to
 * bottom. paintPoster scales the painter to a page 1000 wide, picks colours and margins, and fills
 * the list through the small builder functions. Text is broken and measured when its piece is
 * built, but nothing is drawn until paintColumn hands the piece a rectangle. The code area has no
 * height of its own and gets what the other pieces leave. renderPoster sends an image through the
 * same path, so a preview and an export share one layout.
 */
#include "app/widgets/enroll_qr/enroll_qr_poster.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "platform/qr/qr_modules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <functional>
#include <vector>

namespace merovin {

namespace {

// The poster is laid out 1000 wide; one unit is a hundredth of it.
constexpr qreal kLogicalWidth = 1000;
constexpr qreal kU = kLogicalWidth / 100;
constexpr qreal kLineHeight = 1.15;

const QColor kInk(0x11, 0x11, 0x11);
const QColor kGrey(0x55, 0x55, 0x55);

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QFont posterFont(const MerovinFontSpec& spec)
{
    // The unit is passed in, not the target's pixel size, because the painter's scale enlarges
    // text along with everything else.
    return merovinFont(spec, kU);
}

// Wrapped text for linesOf. maxLines must be at least 1: it is compared with the number of the
// line being made, so 0 would never match and the text would wrap without limit.
struct TextBlock {
    QString text;
    QFont font;
    QColor color;
    int maxLines = 1;
};

QStringList linesOf(const TextBlock& block, qreal width)
{
    QStringList lines;
    QTextLayout layout(block.text, block.font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width must be set before textLength is read, since it decides how much text the line
        // takes.
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text and ends in an ellipsis if it is too
        // wide. With maxLines 2, the second pass finds one stored line, and 1 + 1 matches; with
        // maxLines 1 the whole text is handled at once.
        if (lines.size() + 1 == block.maxLines) {
            const QString rest = block.text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(block.font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << block.text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// One piece of the column: its height at the column width, and how it paints into its rectangle.
struct Piece {
    qreal height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
    bool fills = false; // the code area: takes what is left
    qreal contentSide = 0;
};

Piece gap(qreal units)
{
    // The painter function is empty but present, because paintColumn calls paint on each piece
    // without checking it.
    return {units * kU, [](QPainter&, const QRectF&) {}};
}

Piece text(const TextBlock& block, qreal width)
{
    // Lines are broken now, since the piece's height depends on how many there are and paintColumn
    // needs it before drawing.
    const QStringList lines = linesOf(block, width);
    // pixelSize is only meaningful for fonts sized in pixels. At 40 pixels a line is 46 high, so
    // two lines make a piece of 92.
    const qreal lineHeight = block.font.pixelSize() * kLineHeight;
    // The block and its lines are captured by value because the callers pass temporaries that are
    // gone when the piece is painted.
    return {lines.size() * lineHeight, [block, lines, lineHeight](QPainter& painter, const QRectF& rect) {
                painter.setFont(block.font);
                painter.setPen(block.color);
                for (int i = 0; i < lines.size(); ++i) {
                    painter.drawText(QRectF(rect.left(), rect.top() + i * lineHeight, rect.width(), lineHeight),
                                     Qt::AlignCenter, lines[i]);
                }
            }};
}

// Paints the dark modules into a rectangle taken to be square, as the cell size comes from its
// width alone. The rounded style uses dots for the data and circles for the three finder corners.
void paintQr(QPainter& painter, const QRectF& rect, const QrModules& matrix, const QColor& color, bool rounded)
{
    // An empty matrix draws nothing, which also keeps the cell size from being divided by zero.
    if (matrix.width == 0) {
        return;
    }
    const qreal cell = rect.width() / matrix.width;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int y = 0; y < matrix.width; ++y) {
        for (int x = 0; x < matrix.width; ++x) {
            // In the rounded style the finder modules are left out here and drawn whole after the
            // loop.
            if (!matrix.isDark(x, y) || (rounded && matrix.inFinder(x, y))) {
                continue;
            }
            const QRectF module(rect.left() + x * cell, rect.top() + y * cell, cell, cell);
            if (rounded) {
                // Trimming 5% from each side leaves dots 90% of a cell wide, so neighbours stay
                // apart.
                painter.drawEllipse(module.adjusted(cell * 0.05, cell * 0.05, -cell * 0.05, -cell * 0.05));
            } else {
                // Squares reach 2% into the next cell to the right and below, which covers the
                // hairlines antialiasing would leave between neighbours.
                painter.drawRect(module.adjusted(0, 0, cell * 0.02, cell * 0.02));
            }
        }
    }
    if (!rounded) {
        return;
    }
    // Finder patterns are 7 modules wide and sit in three corners. In a matrix 25 wide, the right
    // and lower ones start at module 18.
    for (const QPointF corner : {QPointF(0, 0), QPointF(matrix.width - 7, 0), QPointF(0, matrix.width - 7)}) {
        const QRectF outer(rect.left() + corner.x() * cell, rect.top() + corner.y() * cell, 7 * cell, 7 * cell);
        QPainterPath ring;
        ring.addEllipse(outer);
        // A path fills by the odd-even rule by default, so the second ellipse cuts a hole in the
        // first and leaves a ring one module thick.
        ring.addEllipse(outer.adjusted(cell, cell, -cell, -cell));
        painter.drawPath(ring);
        // An inset of 2 modules on each side leaves a centre dot 3 modules wide.
        painter.drawEllipse(outer.adjusted(2 * cell, 2 * cell, -2 * cell, -2 * cell));
    }
}

// The QR code at k units wide, on a white rounded tile when tilePadding is set, else straight on
// the background. Its height stays 0 because paintColumn does not read the height of a piece that
// fills.
Piece codeArea(const QrModules& matrix, qreal k, std::optional<qreal> tilePadding, const QColor& color, bool rounded)
{
    // The padding counts on both sides: 58 units with a padding of 5 give 580 + 100 = 680.
    const qreal side = k * kU + 2 * tilePadding.value_or(0) * kU;
    Piece piece{0, {}, true, side};
    piece.paint = [matrix, k, tilePadding, color, rounded, side](QPainter& painter, const QRectF& rect) {
        // The code shrinks to fit but is never enlarged. A side of 680 in a rectangle 510 high
        // gets a scale of 0.75.
        const qreal scale = std::min<qreal>(1, std::min(rect.width(), rect.height()) / side);
        const qreal shown = side * scale;
        const QRectF box(rect.center().x() - shown / 2, rect.center().y() - shown / 2, shown, shown);
        QRectF code = box;
        if (tilePadding) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(box, 5 * kU * scale, 5 * kU * scale);
            // The padding shrinks with the tile, so the code keeps the same share of it at any
            // scale.
            const qreal inset = *tilePadding * kU * scale;
            code = box.adjusted(inset, inset, -inset, -inset);
        }
        Q_UNUSED(k);
        paintQr(painter, code, matrix, color, rounded);
    };
    return piece;
}

// The logo fitted into h units of height and the column's width, or a ringed initial when there is
// no logo.
Piece badge(const EnrollQrBrand& brand, const QImage& logo, qreal h, const QColor& color)
{
    const qreal height = h * kU;
    return {height, [brand, logo, height, color](QPainter& painter, const QRectF& rect) {
                if (!logo.isNull()) {
                    const QSizeF fitted = QSizeF(logo.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                    const QRectF target(rect.center().x() - fitted.width() / 2, rect.top(), fitted.width(),
                                        fitted.height());
                    painter.drawImage(target, logo);
                    return;
                }
                const QRectF circle(rect.center().x() - height / 2, rect.top(), height, height);
                const qreal border = 0.5 * kU;
                painter.setPen(QPen(withAlpha(color, 0.55), border));
                painter.setBrush(Qt::NoBrush);
                // Half the border is taken off each side because a pen draws centred on its
                // outline; otherwise the ring would stick out of the badge.
                painter.drawEllipse(circle.adjusted(border / 2, border / 2, -border / 2, -border / 2));
                // Without a name there is no first letter to take, so a bullet stands in.
                const QString initial =
                    brand.businessName.isEmpty() ? QStringLiteral("•") : brand.businessName.left(1).toUpper();
                painter.setFont(merovinFont(kPosterBadgeInitialFont, height));
                painter.setPen(color);
                painter.drawText(circle, Qt::AlignCenter, initial);
            }};
}

// Text on a rounded button as wide as the text needs, up to the given width.
Piece pill(const TextBlock& block, const QColor& fill, qreal width)
{
    const qreal sides = 8 * kU;
    const qreal ends = 3 * kU;
    const qreal natural = QFontMetricsF(block.font).horizontalAdvance(block.text) + 2 * sides;
    const qreal pillWidth = std::min(width, natural);
    // The text is wrapped in what the side padding leaves. At a full width of 820 that is 820 -
    // 160 = 660.
    const Piece inner = text(block, pillWidth - 2 * sides);
    return {inner.height + 2 * ends, [inner, fill, pillWidth, sides, ends](QPainter& painter, const QRectF& rect) {
                const QRectF box(rect.center().x() - pillWidth / 2, rect.top(), pillWidth, rect.height());
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                // A radius of half the shorter side makes the ends full half circles.
                painter.drawRoundedRect(box, std::min(box.height(), box.width()) / 2,
                                        std::min(box.height(), box.width()) / 2);
                inner.paint(painter, box.adjusted(sides, ends, -sides, -ends));
            }};
}

Piece bar(const QColor& color)
{
    return {1.6 * kU, [color](QPainter& painter, const QRectF& rect) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                // The bar is 18 units wide, 180 of the 1000, and centred however wide the column
                // is.
                painter.drawRoundedRect(QRectF(rect.center().x() - 9 * kU, rect.top(), 18 * kU, rect.height()), kU, kU);
            }};
}

// Lays the pieces out in two passes: the first adds up the fixed heights, the second paints from
// the top down. It expects one piece that fills, since each such piece would be given the whole
// remainder.
void paintColumn(QPainter& painter, const QRectF& column, const std::vector<Piece>& pieces)
{
    qreal fixed = 0;
    for (const Piece& piece : pieces) {
        // A filling piece reserves 6 units of margin, painted as 3 above and 3 below.
        fixed += piece.fills ? 6 * kU : piece.height;
    }
    // If the fixed pieces take 460 of a column 1173 high, the code gets 713. When they need more
    // than the column has, this stays at 0 and the code shrinks to nothing.
    const qreal left = std::max<qreal>(0, column.height() - fixed);
    qreal y = column.top();
    for (const Piece& piece : pieces) {
        if (piece.fills) {
            piece.paint(painter, QRectF(column.left(), y + 3 * kU, column.width(), left));
            y += left + 6 * kU;
            continue;
        }
        piece.paint(painter, QRectF(column.left(), y, column.width(), piece.height));
        y += piece.height;
    }
}

} // namespace

QString enrollQrDesignName(EnrollQrDesign design)
{
    switch (design) {
    case EnrollQrDesign::pass:
        return QStringLiteral("pass");
    case EnrollQrDesign::signUp:
        return QStringLiteral("signUp");
    case EnrollQrDesign::minimal:
        return QStringLiteral("minimal");
    case EnrollQrDesign::bold:
        return QStringLiteral("bold");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("pass");
}

// Reverses enrollQrDesignName by trying each listed design; the match is exact, including case. A
// new design needs an entry in kEnrollQrDesigns as well as a case in the switch, or its name will
// not be found here.
std::optional<EnrollQrDesign> enrollQrDesignNamed(const QString& name)
{
    for (const EnrollQrDesign design : kEnrollQrDesigns) {
        if (enrollQrDesignName(design) == name) {
            return design;
        }
    }
    return std::nullopt;
}

QString enrollPosterHeading(const EnrollQrBrand& brand, const QString& joinTitle,
                            const std::vector<const AppLocalizations*>& catalogues)
{
    if (!brand.formTitle) {
        return brand.businessName;
    }
    return brand.customFormTitle(catalogues).value_or(joinTitle);
}

void paintPoster(QPainter& painter, const QSizeF& size, const EnrollQrBrand& brand, EnrollQrDesign design,
                 const EnrollPosterTexts& texts, const QImage& logo)
{
    // Paired with the restore at the end, so the caller's transform, hints, pen and brush come
    // back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // This multiplies the caller's transform. A poster 500 wide gets 0.5, and a 3 by 4 size gives
    // a page about 1333 high.
    const qreal scale = size.width() / kLogicalWidth;
    painter.scale(scale, scale);
    const QRectF page(0, 0, kLogicalWidth, size.height() / scale);
    const QrModules matrix = encodeQr(brand.link.toUtf8());
    const bool named = !brand.businessName.isEmpty();
    QColor background = Qt::white;
    qreal sides = 9;
    qreal ends = 8;
    std::vector<Piece> pieces;
    // Computed from the default margin of 9 units, so it is 820. A design that changes sides must
    // work out its own text width.
    const qreal width = kLogicalWidth - 2 * sides * kU;
    const auto hostLine = [&texts](const QColor& color) {
        return TextBlock{texts.hostName, posterFont(kPosterHostFont), withAlpha(color, 0.7), 1};
    };
    switch (design) {
    case EnrollQrDesign::pass: {
        background = brand.passColor;
        const QColor ink = brand.passForeground();
        pieces.push_back(badge(brand, logo, 11, ink));
        pieces.push_back(gap(3));
        if (named) {
            pieces.push_back(text({brand.businessName, posterFont(kPosterPassNameFont), ink, 2}, width));
        }
        // The code is dark on a white tile here, so its contrast does not depend on the brand's
        // background colour.
        pieces.push_back(codeArea(matrix, 58, 5, kInk, false));
        pieces.push_back(text({texts.scanText, posterFont(kPosterScanFont), ink, 2}, width));
        pieces.push_back(gap(1.5));
        pieces.push_back(text(hostLine(ink), width));
        break;
    }
    case EnrollQrDesign::signUp: {
        background = brand.formColor;
        const QColor ink = brand.formForeground();
        pieces.push_back(badge(brand, logo, 9, ink));
        pieces.push_back(gap(3));
        pieces.push_back(text({texts.heading, posterFont(kPosterHeadingFont), ink, 2}, width));
        pieces.push_back(codeArea(matrix, 54, 4, kInk, false));
        pieces.push_back(
            pill({texts.scanText, posterFont(kPosterButtonFont), brand.formButtonText(), 2}, brand.buttonColor, width));
        pieces.push_back(gap(3));
        pieces.push_back(text(hostLine(ink), width));
        break;
    }
    case EnrollQrDesign::minimal: {
        sides = 10;
        ends = 9;
        // Recomputed after sides changed: 1000 - 200 = 800.
        const qreal inner = kLogicalWidth - 2 * sides * kU;
        pieces.push_back(badge(brand, logo, 9, kInk));
        pieces.push_back(codeArea(matrix, 66, std::nullopt, kInk, false));
        pieces.push_back(text({texts.scanText, posterFont(kPosterMinimalScanFont), kInk, 2}, inner));
        pieces.push_back(gap(1.5));
        if (named) {
            pieces.push_back(text({brand.businessName, posterFont(kPosterMinimalNameFont), kGrey, 1}, inner));
        }
        break;
    }
    case EnrollQrDesign::bold: {
        const QColor accent = brand.qrAccent();
        pieces.push_back(bar(accent));
        pieces.push_back(gap(4));
        if (named) {
            pieces.push_back(text({brand.businessName, posterFont(kPosterBoldNameFont), kInk, 2}, width));
        }
        // The background stays white in this design, so the accent-coloured code needs no tile.
        pieces.push_back(codeArea(matrix, 68, std::nullopt, accent, true));
        pieces.push_back(text({texts.scanText, posterFont(kPosterScanFont), accent, 2}, width));
        pieces.push_back(gap(1.5));
        pieces.push_back(text(hostLine(kInk), width));
        break;
    }
    }
    // The background goes down first, as the pieces are painted over it.
    painter.fillRect(page, background);
    paintColumn(painter, page.adjusted(sides * kU, ends * kU, -sides * kU, -ends * kU), pieces);
    painter.restore();
}

QImage renderPoster(int width, const EnrollQrBrand& brand, EnrollQrDesign design, const EnrollPosterTexts& texts,
                    const QImage& logo)
{
    // The height is rounded down: a width of 1000 gives 1333.
    QImage image(width, width * 4 / 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPoster(painter, QSizeF(image.size()), brand, design, texts, logo);
    // Painting is ended before the image is returned, so no painter is still active on it.
    painter.end();
    return image;
}

} // namespace merovin
