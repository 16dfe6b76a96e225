#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace merovin {

// A kit text: one line cut with an ellipsis (maxLines 1), up to maxLines wrapped lines with an ellipsis
// on the last one, or unlimited wrapping (maxLines 0).
class MerovinText : public QWidget {
    Q_OBJECT
public:
    MerovinText(const QString& text, const QFont& font, const QColor& color, int maxLines = 1,
                QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setTextFont(const QFont& font);
    void setAlignment(Qt::Alignment alignment);
    void setMaxLines(int maxLines);
    void setLineHeight(qreal factor);
    // A plain value (a number, a code, a name): each line is drawn as a bidi isolate reading in the text's own
    // direction, so that the layout's direction does not reorder it.
    void setPlainValue(bool plainValue);
    bool plainValue() const { return plainValue_; }
    // The text as shown (with its ellipsis) at the current width, one entry per line.
    QStringList shownLines() const;
    // The shown lines as they are drawn: those of a plain value set apart as isolates.
    QStringList drawnLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ != 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList layoutLines(int width) const;
    QStringList breakLines(int width) const;
    int lineHeight() const;
    int naturalWidth() const;

    QString text_;
    QFont font_;
    QColor color_;
    int maxLines_ = 1;
    bool plainValue_ = false;
    qreal lineHeight_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    // The width the layout last gave a wrapped text: its preferred height is the height at that width, as a
    // fixed-height item can never grow past its preferred height.
    int laidOutWidth_ = 0;
    mutable int naturalWidth_ = -1; // cached; -1 until measured for the current text and font
    // The lines broken last and the width they were broken for (-1: none for the current text and font).
    mutable QStringList lines_;
    mutable int linesWidth_ = -1;
};

} // namespace merovin
