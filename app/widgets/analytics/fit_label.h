#pragma once

#include <QFont>
#include <QWidget>

namespace merovin {

// One line of text that shrinks as a whole to fit its width instead of wrapping or cutting.
class FitLabel : public QWidget {
    Q_OBJECT
public:
    FitLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // The factor the font is scaled by in `width` (1 when it fits).
    qreal scaleFor(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QFont font_;
    QColor color_;
};

} // namespace merovin
