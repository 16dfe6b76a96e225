#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace merovin {

// A material icon from the embedded set: style folder ("filled", "outlined", "round") and name.
struct MerovinIcon {
    QString style;
    QString name;

    static MerovinIcon filled(const QString& name) { return {"filled", name}; }
    static MerovinIcon outlined(const QString& name) { return {"outlined", name}; }
    static MerovinIcon rounded(const QString& name) { return {"round", name}; }

    bool isNull() const { return name.isEmpty(); }
    QString resourcePath() const { return ":/icons/" + style + "/" + name + ".svg"; }
    bool operator==(const MerovinIcon&) const = default;
};

// Draws the icon tinted with the colour, fitted into the rectangle.
void paintMerovinIcon(QPainter& painter, const QRectF& rect, const MerovinIcon& icon, const QColor& color);

// A tinted pixmap of the icon at the given logical size.
QPixmap merovinIconPixmap(const MerovinIcon& icon, int size, const QColor& color, qreal devicePixelRatio = 1);

// A fixed-size view showing one icon.
class MerovinIconView : public QWidget {
    Q_OBJECT
public:
    MerovinIconView(const MerovinIcon& icon, int size, const QColor& color, QWidget* parent = nullptr);
    void setIcon(const MerovinIcon& icon);
    void setColor(const QColor& color);
    const MerovinIcon& icon() const { return icon_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MerovinIcon icon_;
    QColor color_;
};

} // namespace merovin
