#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <optional>

namespace merovin {

// One centred, word-wrapped paragraph of segments in one colour, some of them links (weight 600, underlined),
// laid out with one QTextLayout the way a rich-text label lays out its paragraph: no margins, each line
// advancing by its whole-pixel height with the leading included, the text's first strong character choosing
// its direction. A click on a link emits linkActivated with the segment's link; the pointer is a hand over a link.
class LoginLinkedText : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString text;
        QString link; // empty: plain text
    };

    LoginLinkedText(const QList<Segment>& segments, const QColor& color, QWidget* parent = nullptr);

    // The link under a point of the widget; empty where there is none.
    QString linkAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void linkActivated(const QString& link);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Span {
        int start = 0;
        int end = 0;
        QString link;
    };
    // The paragraph's size at a text width: at least that width, and its widest line.
    struct Extent {
        qreal width = 0;
        qreal height = 0;
        qreal widestLine = 0;
    };

    // Lays the text out at `width` unless it already is.
    const Extent& layOut(qreal width) const;
    QSize sizeForWidth(int width) const;
    QSize preferredSize() const;
    void resetLayout();

    QString text_;
    QList<Span> spans_;
    QColor color_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable qreal laidOutWidth_ = -1;
    mutable Extent extent_;
    mutable QHash<int, QSize> sizes_; // the whole-pixel size at each text width asked for
    mutable std::optional<QSize> sizeHint_;
    mutable std::optional<QSize> minimumSizeHint_;
    QString pressedLink_;
    QString hoveredLink_;
};

} // namespace merovin
