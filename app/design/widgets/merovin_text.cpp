/*
 * Breaks a text into rows of equal height, elides what does not fit and paints the result. Text,
 * font and line limit feed two caches, the natural width and the lines broken last, so a setter
 * that changes one of them must drop the caches that depend on it. Size queries and painting both
 * take their lines from layoutLines(). The width given by the last resize feeds back into
 * sizeHint().
 */
#include "app/design/widgets/merovin_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextLayout>

#include "app/design/theme/merovin_layout_metrics.h"
#include "app/utils/bidi_text.h"

namespace merovin {

MerovinText::MerovinText(const QString& text, const QFont& font, const QColor& color, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color), maxLines_(maxLines)
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(maxLines != 1);
    setSizePolicy(policy);
}

void MerovinText::setText(const QString& text)
{
    if (text_ == text) {
        return;
    }
    text_ = text;
    // Both caches describe the old text, so they are dropped before updateGeometry() makes the
    // layout ask for sizes again.
    naturalWidth_ = -1;
    linesWidth_ = -1;
    updateGeometry();
    update();
}

void MerovinText::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void MerovinText::setTextFont(const QFont& font)
{
    font_ = font;
    naturalWidth_ = -1;
    linesWidth_ = -1;
    setFont(font);
    updateGeometry();
    update();
}

void MerovinText::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void MerovinText::setPlainValue(bool plainValue)
{
    // A repaint is enough here: drawnLines() adds the isolates after measuring and breaking, so
    // both caches stay valid.
    if (plainValue_ != plainValue) {
        plainValue_ = plainValue;
        update();
    }
}

void MerovinText::setMaxLines(int maxLines)
{
    maxLines_ = maxLines;
    // The natural width does not depend on the line limit and stays cached.
    linesWidth_ = -1;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(maxLines != 1);
    setSizePolicy(policy);
    updateGeometry();
}

void MerovinText::setLineHeight(qreal factor)
{
    lineHeight_ = factor;
    updateGeometry();
}

int MerovinText::lineHeight() const
{
    const QFontMetricsF fm(font_);
    // A factor scales the pixel size and rounds up: 15 pixels at 1.5 give 23. QFont reports a
    // pixel size of -1 for a font set in points, so a factor needs a font sized in pixels.
    return qCeil(lineHeight_ > 0 ? font_.pixelSize() * lineHeight_ : fm.height());
}

QStringList MerovinText::layoutLines(int width) const
{
    // The layout asks again for the width it asked for last, and the paint for the width it gave.
    if (width == linesWidth_) {
        return lines_;
    }
    lines_ = breakLines(width);
    linesWidth_ = width;
    return lines_;
}

namespace {

constexpr QChar kSoftHyphen(0x00AD);

QString withoutSoftHyphens(QString text)
{
    return text.remove(kSoftHyphen);
}

// A line broken at a soft hyphen shows the hyphen; the other soft hyphens are not drawn.
QString brokenLine(const QString& line, bool atSoftHyphen)
{
    const QString shown = withoutSoftHyphens(line);
    return atSoftHyphen && !shown.isEmpty() ? shown + QLatin1Char('-') : shown;
}

} // namespace

QStringList MerovinText::breakLines(int width) const
{
    const QFontMetricsF fm(font_);
    // With one row, or no room at all, newlines become spaces and the end is elided. The layout
    // below therefore gets a positive width.
    if (maxLines_ == 1 || width <= 0) {
        return {fm.elidedText(withoutSoftHyphens(QString(text_).replace('\n', ' ')), Qt::ElideRight, qMax(0, width))};
    }
    QStringList lines;
    // The layout breaks only at line separators, not at '\n'.
    QTextLayout layout(QString(text_).replace('\n', QChar::LineSeparator), font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // The last permitted line takes the whole remainder, later paragraphs included. With
        // maxLines_ 3 this happens once two lines are stored; a remainder that fits is not cut.
        if (maxLines_ > 0 && lines.size() == maxLines_ - 1) {
            // Positions in the layout are valid in text_ too, because each newline was replaced by
            // exactly one character.
            const QString rest = withoutSoftHyphens(text_.mid(line.textStart()).replace('\n', ' '));
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        const int end = line.textStart() + line.textLength();
        // The soft hyphen of a break may be the line's last character or the one just after it, so
        // both places are checked.
        const bool atSoftHyphen =
            (end > 0 && text_.at(end - 1) == kSoftHyphen) || (end < text_.size() && text_.at(end) == kSoftHyphen);
        lines << brokenLine(text_.mid(line.textStart(), line.textLength()).trimmed(), atSoftHyphen);
    }
    layout.endLayout();
    if (lines.isEmpty()) {
        lines << QString();
    }
    return lines;
}

int MerovinText::naturalWidth() const
{
    if (naturalWidth_ >= 0) {
        return naturalWidth_;
    }
    // Measured by the same layout engine that breaks the lines, so a text never wraps at its own width
    // (font metrics and shaping can differ by a pixel or two, as in Arabic). The widest paragraph counts.
    int widest = 0;
    for (const QString& paragraph : text_.split('\n')) {
        QTextLayout layout(paragraph, font_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        qreal width = 0;
        if (line.isValid()) {
            line.setNumColumns(static_cast<int>(paragraph.size()));
            width = line.naturalTextWidth();
        }
        layout.endLayout();
        widest = qMax(widest, qMax(qCeil(QFontMetricsF(font_).horizontalAdvance(paragraph)), qCeil(width)));
    }
    // Paragraphs 80 and 120.4 pixels wide give 121 + 1 = 122. An empty text gives 1, so -1 stays
    // free to mean "not measured".
    naturalWidth_ = widest + 1;
    return naturalWidth_;
}

QStringList MerovinText::shownLines() const
{
    return layoutLines(contentsRect().width());
}

QStringList MerovinText::drawnLines() const
{
    QStringList lines = shownLines();
    // A text that is one isolate stays one on every line it wraps to.
    if (plainValue_ || (lines.size() > 1 && isWholeIsolate(text_))) {
        for (QString& line : lines) {
            line = isolatedPiece(line, text_);
        }
    }
    return lines;
}

QSize MerovinText::sizeHint() const
{
    const int w = naturalWidth();
    const QMargins m = contentsMargins();
    if (maxLines_ == 1) {
        return {w + m.left() + m.right(), lineHeight() + m.top() + m.bottom()};
    }
    // The cap makes a long text ask for several rows instead of one very wide one. The height
    // follows the width really given, once there is one.
    const int width = qMin(w, kLayoutMetrics.wrappedTextWidth) + m.left() + m.right();
    return {width, heightForWidth(laidOutWidth_ > 0 ? laidOutWidth_ : width)};
}

QSize MerovinText::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), lineHeight() + m.top() + m.bottom()};
}

int MerovinText::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return static_cast<int>(layoutLines(width - m.left() - m.right()).size()) * lineHeight() + m.top() + m.bottom();
}

void MerovinText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (maxLines_ == 1 || width() == laidOutWidth_) {
        return;
    }
    // The old height must be read before laidOutWidth_ changes, as it is worked out from that
    // width. A resize that leaves the height alone then starts no further layout pass.
    const int before = laidOutWidth_ > 0 ? heightForWidth(laidOutWidth_) : sizeHint().height();
    laidOutWidth_ = width();
    if (heightForWidth(laidOutWidth_) != before) {
        updateGeometry();
    }
}

void MerovinText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font_);
    p.setPen(color_);
    const QRect area = contentsRect();
    const QStringList lines = drawnLines();
    const int lh = lineHeight();
    int top = area.top();
    if (alignment_ & Qt::AlignVCenter) {
        // Three rows of 18 in an area 60 high start 3 below its top. Rows too tall for the area
        // overflow it above and below.
        top = area.top() + (area.height() - lh * static_cast<int>(lines.size())) / 2;
    } else if (alignment_ & Qt::AlignBottom) {
        // QRect::bottom() is top + height - 1, so 1 is added to reach the real edge.
        top = area.bottom() + 1 - lh * static_cast<int>(lines.size());
    }
    const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        const QRect row(area.left(), top, area.width(), lh);
        // A line that is one isolate is drawn as its content in the isolate's direction, at the same place: the
        // same glyphs, without looking the marks up in a fallback font (the text font has no glyph for them).
        if (const std::optional<IsolateContent> isolate = wholeIsolateContent(line)) {
            // Left and right are resolved by the widget's direction first. visualAlignment() marks
            // its result as absolute, so the text direction forced below does not mirror it a
            // second time.
            const Qt::Alignment placed = QStyle::visualAlignment(layoutDirection(), horizontal);
            const int direction =
                isolate->direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
            p.drawText(row, int(placed | Qt::AlignVCenter) | direction, isolate->text);
        } else {
            p.drawText(row, int(horizontal | Qt::AlignVCenter), line);
        }
        top += lh;
    }
}

} // namespace merovin
