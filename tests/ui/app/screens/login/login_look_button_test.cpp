#include "app/screens/login/login_look_button.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

const QColor kGround(10, 20, 30);
const QColor kFill(200, 0, 0);
const QColor kHoverFill(0, 200, 0);
const QColor kDisabledFill(0, 0, 200);

// A window of the ground colour holding `button` at 10, 10 in a 200 x 48 box, shown and active.
std::unique_ptr<QWidget> windowWith(LoginLookButton*& button, const LoginButtonLook& look, const QString& text)
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette ground = window->palette();
    ground.setColor(QPalette::Window, kGround);
    window->setPalette(ground);
    window->resize(300, 120);
    button = new LoginLookButton(text, look, window.get());
    button->setGeometry(10, 10, 200, 48);
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

QColor fillOf(QWidget& window, LoginLookButton& button)
{
    QApplication::processEvents();
    // Left of the label, inside the rounded corners.
    const QPoint inside = button.geometry().topLeft() + QPoint(20, 24);
    return window.grab(QRect(inside, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// Hover and disabled each take their own fill where the look has one; disabled comes first, and a disabled
// button shows no hover.
TEST(LoginLookButtonTest, ItsFillFollowsHoverAndDisabledWithDisabledFirst)
{
    struct Case {
        const char* what;
        bool disabledFill;
        bool enabled;
        bool pointerOver;
        QColor expected;
    };
    const std::vector<Case> cases{
        {"at rest", true, true, false, kFill},
        {"hovered", true, true, true, kHoverFill},
        {"disabled", true, false, false, kDisabledFill},
        {"disabled under the pointer", true, false, true, kDisabledFill},
        {"disabled without its own fill, under the pointer", false, false, true, kFill},
    };
    for (const Case& c : cases) {
        LoginButtonLook look;
        look.background = kFill;
        look.hoverBackground = kHoverFill;
        if (c.disabledFill) {
            look.disabledBackground = kDisabledFill;
        }
        look.text = Qt::white;
        look.radius = 10;
        LoginLookButton* button = nullptr;
        auto window = windowWith(button, look, QStringLiteral("Go"));
        button->setEnabled(c.enabled);
        QTest::mouseMove(c.pointerOver ? static_cast<QWidget*>(button) : window.get(),
                         c.pointerOver ? button->rect().center() : QPoint(290, 110));
        EXPECT_EQ(fillOf(*window, *button), c.expected) << c.what;
    }
}

// The corners are rounded to the look's radius: the ground shows at the very corner, the fill just inside it.
TEST(LoginLookButtonTest, ItsCornersAreRoundedToTheLooksRadius)
{
    LoginButtonLook look;
    look.background = kFill;
    look.text = Qt::white;
    look.radius = 10;
    LoginLookButton* button = nullptr;
    auto window = windowWith(button, look, QStringLiteral("Go"));
    const QImage shot = window->grab(button->geometry()).toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), kGround);
    EXPECT_EQ(shot.pixelColor(10, 10), kFill);
    EXPECT_EQ(shot.pixelColor(0, 24), kFill);
}

// As large as its label (an icon and its 4 px gap, then the text) with the padding and the outline around it.
TEST(LoginLookButtonTest, ItIsAsLargeAsItsLabelWithPaddingAndOutline)
{
    LoginButtonLook look;
    look.text = Qt::white;
    look.padding = QMargins(16, 4, 12, 2);
    look.borderWidth = 1;
    LoginLookButton button(QStringLiteral("Continue"), look);
    const QSize text = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, QStringLiteral("Continue"));
    EXPECT_EQ(button.sizeHint(), text + QSize(16 + 12 + 2, 4 + 2 + 2));
    QPixmap mark(20, 20);
    mark.fill(Qt::red);
    button.setIcon(QIcon(mark));
    button.setIconSize(QSize(20, 20));
    EXPECT_EQ(button.sizeHint(), QSize(20 + 4 + text.width() + 30, std::max(20, text.height()) + 8));
    EXPECT_EQ(button.minimumSizeHint(), button.sizeHint());
}

} // namespace
} // namespace merovin
