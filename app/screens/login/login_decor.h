#pragma once

#include "app/screens/login/login_brand_backdrop.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

// A label between two thin horizontal lines.
class LoginOrDivider : public QWidget {
    Q_OBJECT
public:
    explicit LoginOrDivider(const QString& label, QWidget* parent = nullptr);
};

// One centred paragraph in small grey type: lead, terms link, middle, privacy link, suffix.
class LoginTermsNotice : public QWidget {
    Q_OBJECT
public:
    LoginTermsNotice(const QString& lead, const QString& terms, const QString& middle, const QString& privacy,
                     const QString& suffix, std::function<void()> openTerms, std::function<void()> openPrivacy,
                     QWidget* parent = nullptr);
};

// A transparent area by which the frameless window is moved.
class LoginDragArea : public QWidget {
    Q_OBJECT
public:
    explicit LoginDragArea(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The wide layout's brand panel: the product logo over a soft accent glow, a thin line on its right edge;
// the whole panel moves the window.
// Under the logo, the welcome animation in its 470 × 300 box. The first frame's backdrop is drawn on a worker
// from the panel's first size on.
class LoginBrandPanel : public LoginDragArea {
    Q_OBJECT
public:
    explicit LoginBrandPanel(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The logo's and the animation box's rectangles for the panel's size.
    QRectF logoRect() const;
    QRectF boxRect() const;
    LoginBackdropShape backdropShape() const;
    // The screen's colour under the panel when it is opaque.
    std::optional<QRgb> ground() const;

    QWidget* animation_;
    LoginBrandBackdrop backdrop_;
    bool painted_ = false;
};

} // namespace merovin
