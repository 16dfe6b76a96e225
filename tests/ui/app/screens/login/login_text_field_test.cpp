#include "app/design/theme/merovin_palette.h"
#include "app/screens/login/login_text_field.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

QString outline(const LoginTextField& field)
{
    return field.findChild<QWidget*>(QStringLiteral("login-field-box"))->styleSheet();
}

// The outline follows focus, error and enabled in every order they change, the label turns red with an error
// and the input's text fades while disabled.
TEST(LoginTextFieldTest, TheOutlineAndTextsFollowFocusErrorAndEnabled)
{
    QWidget window;
    auto* field = new LoginTextField(QStringLiteral("login-probe"), &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 200);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* label = field->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr);

    const QString line = QStringLiteral("1px solid ") + rgba(palette::color(palette::kStrongLine));
    const QString focused = QStringLiteral("2px solid ") + rgba(palette::color(palette::kWhite));
    const QString error = QStringLiteral("1px solid ") + rgba(palette::color(palette::kError));
    const QString errorFocused = QStringLiteral("2px solid ") + rgba(palette::color(palette::kError));
    const QString faint = QStringLiteral("1px solid ") + rgba(palette::withOpacity(palette::kStrongLine, 0.5));
    const QString faintText = rgba(palette::withOpacity(palette::kWhite, 0.45));
    other->setFocus();
    EXPECT_TRUE(outline(*field).contains(line)) << outline(*field).toStdString();

    struct Step {
        const char* what;
        std::function<void()> change;
        QString outline;
    };
    const std::vector<Step> steps{
        {"focused", [&] { field->edit()->setFocus(); }, focused},
        {"error while focused", [&] { field->setError(QStringLiteral("Wrong")); }, errorFocused},
        {"error, focus elsewhere", [&] { other->setFocus(); }, error},
        {"error cleared", [&] { field->setError(std::nullopt); }, line},
        {"disabled", [&] { field->setFieldEnabled(false); }, faint},
        {"disabled again", [&] { field->setFieldEnabled(false); }, faint},
        {"disabled by its input",
         [&] {
             field->edit()->setEnabled(true);
             field->edit()->setEnabled(false);
         },
         faint},
        {"enabled", [&] { field->setFieldEnabled(true); }, line},
        {"focused again", [&] { field->edit()->setFocus(); }, focused},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(outline(*field).contains(step.outline)) << step.what << ": " << outline(*field).toStdString();
    }
    field->setError(QStringLiteral("Wrong"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), palette::color(palette::kError));
    field->setFieldEnabled(false);
    EXPECT_TRUE(field->edit()->styleSheet().contains(faintText));
    field->setFieldEnabled(true);
    EXPECT_FALSE(field->edit()->styleSheet().contains(faintText));
    field->setError(std::nullopt);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), palette::color(palette::kLight));
}

} // namespace
} // namespace merovin
