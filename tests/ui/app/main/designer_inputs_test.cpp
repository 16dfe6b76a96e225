/*
 * Opens the template designer in a plain window through the services built from the context, then
 * walks its steps with simulated mouse clicks on widgets found by object name. The user document
 * and the position source are put in place before open(), which builds the services from the
 * context. One test follows the path where a position is available, the other the path where
 * permission is refused.
 */
#include "app/design/widgets/merovin_text.h"
#include "app/main/desktop_screens.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "platform/async/task_scope.h"
#include "platform/os/fakes/fake_geolocation.h"
#include "shell_fixture.h"

#include <QTest>

namespace merovin::test {
namespace {

// The designer opened the way the template screens open it, from the run's context: the signed-in
// person's name on the preview and the context's position source behind "Use my current location".
class DesignerInputsTest : public ShellFixture {
protected:
    void open()
    {
        window_.resize(1180, 820);
        window_.show();
        TemplateScreenServices services = templateScreenServices(*context_, nullptr);
        ASSERT_TRUE(services.openTemplateDesigner);
        // services is local to open(), so the lambda keeps its own copy.
        scope_.start([services, this] { return services.openTemplateDesigner(&window_); });
        settle();
    }
    QWidget* find(const QString& key) const
    {
        // Several widgets may share a name, so the first visible one is taken, and null means none
        // is on screen.
        for (QWidget* widget : window_.findChildren<QWidget*>(key)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    void click(const QString& key)
    {
        // Pending layout work is finished first, because the click goes to the centre of the
        // widget's rectangle and an empty one fails the check below.
        settle();
        QWidget* widget = find(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        ASSERT_FALSE(widget->rect().isEmpty()) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void toLocationStep()
    {
        // The sequence mirrors the designer's steps: one next, the manual choice, then three more.
        // A step added before the location page needs another click here.
        click("designer-next");
        click("design-manually-button");
        click("designer-next");
        click("designer-next");
        click("designer-next");
        ASSERT_NE(find("use-current-location-button"), nullptr);
    }

    QWidget window_;
    std::shared_ptr<FakeGeolocation> position_ = std::make_shared<FakeGeolocation>();
    // Declared after window_, which it is tied to, so it is destroyed before the window.
    TaskScope scope_{&window_};
};

TEST_F(DesignerInputsTest, ThePreviewShowsTheSignedInPersonAndTheCurrentPositionIsTakenFromTheRun)
{
    // The spaces around the name are deliberate: "  Ana Horvat " has to reach the preview as "Ana
    // Horvat".
    signIn_->document = Json{{"displayName", "  Ana Horvat "}, {"companyName", "Kavana"}};
    context_->geolocation = position_;
    open();
    auto* preview = window_.findChild<PassDepiction*>(QStringLiteral("designer-pass-preview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->faceInput(300).holderName, QStringLiteral("Ana Horvat"));

    toLocationStep();
    click("use-current-location-button");
    // The pin arrives asynchronously, so the test waits up to 5 seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return find("location-pin-card") != nullptr; }, 5000));
    ASSERT_NE(find("location-pin-card"), nullptr);
    EXPECT_EQ(find("location-permission-note"), nullptr);
}

TEST_F(DesignerInputsTest, WithoutAPositionTheLocationStepSaysWhy)
{
    // Permission begins as denied and turns to deniedForever after the request, so exactly one
    // request is expected, with a note instead of a pin.
    position_->afterRequest = LocationPermission::deniedForever;
    position_->permission = LocationPermission::denied;
    context_->geolocation = position_;
    open();
    toLocationStep();
    click("use-current-location-button");
    EXPECT_TRUE(QTest::qWaitFor([this] { return find("location-permission-note") != nullptr; }, 5000));
    EXPECT_NE(find("location-permission-note"), nullptr);
    EXPECT_EQ(position_->requests, 1);
    EXPECT_EQ(find("location-pin-card"), nullptr);
}

} // namespace
} // namespace merovin::test
