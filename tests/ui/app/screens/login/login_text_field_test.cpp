/*
 * Takes one LoginTextField through a chain of focus, error and enabled changes and compares the
 * outline of its inner box after each step. The steps share the field and build on each other, so
 * their order is part of the test. Label and input colours are checked afterwards on the same
 * field.
 */
#include "app/design/theme/merovin_palette.h"
#include "app/screens/login/login_field_box.h"
#include "app/screens/login/login_text_field.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace merovin {
namespace {

struct Outline {
    QColor colour;
    int width = 0;
    bool operator==(const Outline&) const = default;
};

// Lets GoogleTest print an outline readably when a comparison fails; opaque black at width 1 reads
// "1px #ff000000".
std::ostream& operator<<(std::ostream& out, const Outline& outline)
{
    return out << outline.width << "px " << outline.colour.name(QColor::HexArgb).toStdString();
}

// A missing box gives an outline of width 0, which equals none of the expected ones, so the test
// fails with a message instead of reading through null.
Outline outline(const LoginTextField& field)
{
    const auto* box = field.findChild<LoginFieldBox*>(QStringLiteral("login-field-box"));
    return box != nullptr ? Outline{box->outlineColour(), box->outlineWidth()} : Outline{};
}

// The outline follows focus, error and enabled in every order they change, the label turns red with an error
// and the input's text fades while disabled.
TEST(LoginTextFieldTest, TheOutlineAndTextsFollowFocusErrorAndEnabled)
{
    QWidget window;
    auto* field = new LoginTextField(QStringLiteral("login-probe"), &window);
    // Somewhere else for the focus to go; with a single input the unfocused states could not be
    // set up this way.
    auto* other = new QLineEdit(&window);
    other->move(0, 200);
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Any name will do, but the search stops at direct children, so a label nested deeper in the
    // field is not picked up.
    auto* label = field->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr);

    // Width and colour carry separate facts: 2 means focused and 1 not, while an error decides the
    // colour in both cases. Disabled halves the opacity of the plain line.
    const Outline line{palette::color(palette::kStrongLine), 1};
    const Outline focused{palette::color(palette::kWhite), 2};
    const Outline error{palette::color(palette::kError), 1};
    const Outline errorFocused{palette::color(palette::kError), 2};
    const Outline faint{palette::withOpacity(palette::kStrongLine, 0.5), 1};
    const QColor faintText = palette::withOpacity(palette::kWhite, 0.45);
    other->setFocus();
    EXPECT_EQ(outline(*field), line);

    struct Step {
        const char* what;
        std::function<void()> change;
        Outline outline;
    };
    // "Disabled again" repeats a call to show that it changes nothing. The step after it switches
    // the input itself on and off, going round setFieldEnabled(), and the outline must end up
    // faint all the same.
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
        EXPECT_EQ(outline(*field), step.outline) << step.what;
    }
    field->setError(QStringLiteral("Wrong"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), palette::color(palette::kError));
    field->setFieldEnabled(false);
    // Names the disabled colour group outright, whereas the check after enabling reads the group
    // in force at that moment.
    EXPECT_EQ(field->edit()->palette().color(QPalette::Disabled, QPalette::Text), faintText);
    field->setFieldEnabled(true);
    EXPECT_EQ(field->edit()->palette().color(QPalette::Text), palette::color(palette::kWhite));
    field->setError(std::nullopt);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), palette::color(palette::kLight));
}

} // namespace
} // namespace merovin
