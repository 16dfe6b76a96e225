#pragma once

#include <QColor>
#include <QMargins>
#include <QPushButton>
#include <QString>
#include <optional>

namespace merovin {

// How a sign-in button is drawn: its fill, outline and text colours, those its hover and disabled states change
// (disabled over hover), its corner radius and the padding inside its outline.
struct LoginButtonLook {
    QColor background = Qt::transparent;
    std::optional<QColor> hoverBackground;
    std::optional<QColor> disabledBackground;
    QColor text;
    std::optional<QColor> hoverText;
    std::optional<QColor> disabledText;
    QColor border = Qt::transparent;
    int borderWidth = 0;
    int radius = 0;
    QMargins padding;
};

// A push button drawn from its look: its fill and outline, then the style's label (icon and text) in the look's
// text colour inside the padding; as large as that label with the padding and outline around it.
class LoginLookButton : public QPushButton {
public:
    LoginLookButton(const QString& text, const LoginButtonLook& look, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LoginButtonLook look_;
};

} // namespace merovin
