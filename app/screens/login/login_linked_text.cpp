/*
 * Joins text segments into one paragraph, lays it out and reports clicks on its links. The
 * constructor records where each segment lies in the joined text, and resetLayout() turns those
 * spans into formats. Measuring, painting and hit testing share a single QTextLayout that holds
 * the lines of one width at a time, so each goes through layOut() with the width it needs before
 * reading lines. A font change discards the layout together with the sizes cached from it.
 */
#include "app/screens/login/login_linked_text.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace merovin {

namespace {

// The direction of the text's first strong character; left to right without one.
Qt::LayoutDirection firstStrongDirection(const QString& text)
{
    // Read as whole code points, so that a letter stored as a surrogate pair still shows its
    // direction. Digits and spaces are passed over: "12 " followed by Hebrew gives right to left.
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return Qt::LeftToRight;
}

// The largest whole number whose square is at most n: 99 gives 9, 100 gives 10. The loops correct
// any rounding of the floating-point root, and the 64-bit type keeps the squares from overflowing.
int wholeSquareRoot(unsigned n)
{
    auto root = static_cast<unsigned long long>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) {
        --root;
    }
    while ((root + 1) * (root + 1) <= n) {
        ++root;
    }
    return static_cast<int>(root);
}

// Read out as the label it stands for: static text named by its plain text.
QAccessibleInterface* staticTextAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(LoginLinkedText::staticMetaObject.className()) || object == nullptr ||
        !object->isWidgetType()) {
        // Null leaves objects of other classes to the other accessibility factories.
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
}

} // namespace

LoginLinkedText::LoginLinkedText(const QList<Segment>& segments, const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color)
{
    // Spans are half-open offsets into the joined text: "By " and "Terms" become 0 to 3 and 3 to
    // 8. Empty segments get no span.
    for (const Segment& segment : segments) {
        if (!segment.text.isEmpty()) {
            spans_.append({int(text_.size()), int(text_.size() + segment.text.size()), segment.link});
            text_ += segment.text;
        }
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without tracking, moves arrive only while a button is held, and the hand cursor would not
    // follow the pointer.
    setMouseTracking(true);
    static std::once_flag accessible;
    std::call_once(accessible, [] { QAccessible::installFactory(staticTextAccessible); });
    setAccessibleName(text_);
    // Needs the joined text and its spans, so it comes last.
    resetLayout();
}

void LoginLinkedText::resetLayout()
{
    QTextCharFormat plain;
    plain.setForeground(color_);
    QTextCharFormat link = plain;
    link.setFontWeight(QFont::DemiBold);
    link.setFontUnderline(true);
    QList<QTextLayout::FormatRange> formats;
    for (const Span& span : std::as_const(spans_)) {
        formats.append({span.start, span.end - span.start, span.link.isEmpty() ? plain : link});
    }
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(firstStrongDirection(text_));
    layout_ = std::make_unique<QTextLayout>(text_, font());
    layout_->setTextOption(option);
    layout_->setFormats(formats);
    layout_->setCacheEnabled(true);
    // No width asked for is negative, so the next layOut() is sure to lay the new layout out.
    laidOutWidth_ = -1;
    sizes_.clear();
    sizeHint_.reset();
    minimumSizeHint_.reset();
}

// Returns a reference to the one shared extent, which the next call at another width overwrites; a
// caller that needs it for longer must copy it.
const LoginLinkedText::Extent& LoginLinkedText::layOut(qreal width) const
{
    if (width == laidOutWidth_) {
        return extent_;
    }
    // Each line starts at the whole-pixel height of the lines above it.
    qreal y = 0;
    qreal bottom = 0;
    qreal widest = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        if (line.naturalTextWidth() > width) {
            line.setLineWidth(line.naturalTextWidth()); // a word wider than the line widens it
        }
        line.setPosition(QPointF(0, y));
        bottom = y + line.height();
        // Rounding up keeps lines on whole pixels: a line of 15.7 puts the next one 16 lower.
        y += std::ceil(line.ascent() + line.descent() + line.leading());
        widest = std::max(widest, line.x() + line.naturalTextWidth());
    }
    layout_->endLayout();
    extent_ = {std::max(width, widest), std::max(y, bottom), widest};
    laidOutWidth_ = width;
    return extent_;
}

QSize LoginLinkedText::sizeForWidth(int width) const
{
    // Narrower or negative widths are raised to the widget's minimum first, so they share one
    // cache entry.
    const int textWidth = std::max({width, minimumWidth(), 0});
    auto known = sizes_.constFind(textWidth);
    if (known == sizes_.cend()) {
        if (sizes_.size() >= 64) {
            sizes_.clear(); // a window dragged through many widths
        }
        const Extent& extent = layOut(textWidth);
        known = sizes_.insert(textWidth, QSize(int(std::ceil(extent.width)), int(std::ceil(extent.height))));
    }
    return known->expandedTo(minimumSize());
}

// For example, with an "x" of 7 px the first width is 560. Two lines of 16 px give an area of 560
// x 32, and the root of 5/3 of it is 172. If the text then takes seven lines, 112 px, it counts as
// too tall, as 516 is less than 560, and the root of 2 x 112 x 172 widens it to 196.
QSize LoginLinkedText::preferredSize() const
{
    // A width near the golden ratio of the text's area at 80 "x" wide, narrowed to its widest line.
    const int most = QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) * 80;
    int width = most;
    Extent extent = layOut(width);
    if (extent.width != 0) {
        width = wholeSquareRoot(unsigned(5 * extent.height * extent.width / 3));
        extent = layOut(std::min(width, most));
        if (width * 3 < 5 * extent.height) {
            width = wholeSquareRoot(unsigned(2 * extent.height * extent.width));
            extent = layOut(std::min(width, most));
        }
    }
    extent = layOut(extent.widestLine);
    return QSize(int(std::ceil(extent.width)), int(std::ceil(extent.height))).expandedTo(minimumSize());
}

QSize LoginLinkedText::sizeHint() const
{
    // minimumSizeHint() fills both hints and resetLayout() clears both, so the value is present
    // afterwards.
    if (!sizeHint_) {
        (void)minimumSizeHint();
    }
    return *sizeHint_;
}

QSize LoginLinkedText::minimumSizeHint() const
{
    if (minimumSizeHint_) {
        return *minimumSizeHint_;
    }
    // Polishing can change the font, which clears the caches, so it must come before anything is
    // measured.
    ensurePolished();
    sizeHint_ = preferredSize();
    // As tall as one line (or the preferred height, if less), as wide as the widest word.
    QSize least(sizeForWidth(0).width(), sizeForWidth(QWIDGETSIZE_MAX).height());
    least.setHeight(std::min(least.height(), sizeHint_->height()));
    minimumSizeHint_ = least;
    return least;
}

int LoginLinkedText::heightForWidth(int width) const
{
    return sizeForWidth(width).height();
}

QString LoginLinkedText::linkAt(const QPoint& point) const
{
    // A size query may have left the layout at another width; the lines must be those on screen.
    layOut(width());
    for (int i = 0; i < layout_->lineCount(); ++i) {
        const QTextLine line = layout_->lineAt(i);
        // Covers just the line's text, so the blank space beside a centred line belongs to no
        // link.
        const QRectF box = line.naturalTextRect();
        if (point.y() < box.top() || point.y() >= box.bottom()) {
            continue;
        }
        if (point.x() < box.left() || point.x() > box.right()) {
            return {};
        }
        // Takes the character under the pointer rather than the nearest gap between two, so the
        // right half of a link's last letter still counts as the link.
        const int at = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        for (const Span& span : spans_) {
            if (at >= span.start && at < span.end) {
                return span.link;
            }
        }
        return {};
    }
    return {};
}

void LoginLinkedText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        resetLayout();
        // The cached hints are gone, so the parent layout has to ask for new ones.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void LoginLinkedText::paintEvent(QPaintEvent*)
{
    const Extent& extent = layOut(width());
    QPainter painter(this);
    painter.setPen(color_);
    layout_->draw(&painter, QPointF(0, 0), {}, QRectF(0, 0, extent.width, extent.height));
}

void LoginLinkedText::mousePressEvent(QMouseEvent* event)
{
    // The press goes on to the parent; the release decides.
    pressedLink_ = linkAt(event->position().toPoint());
    event->ignore();
}

void LoginLinkedText::mouseMoveEvent(QMouseEvent* event)
{
    const QString link = linkAt(event->position().toPoint());
    // The cursor is touched only when the link under the pointer changes.
    if (link == hoveredLink_) {
        return;
    }
    hoveredLink_ = link;
    if (link.isEmpty()) {
        unsetCursor();
    } else {
        setCursor(Qt::PointingHandCursor);
    }
}

void LoginLinkedText::mouseReleaseEvent(QMouseEvent* event)
{
    // A release on a link opens the link pressed, or, pressed off any link, the one released on.
    const QString link = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    if (link.isEmpty()) {
        event->ignore();
        return;
    }
    const QString opened = pressedLink_.isEmpty() ? link : pressedLink_;
    // Cleared before the signal, so slots run with the press already finished; the local copy
    // carries the link.
    pressedLink_.clear();
    emit linkActivated(opened);
}

} // namespace merovin
