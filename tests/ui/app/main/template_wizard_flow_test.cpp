#include "app/design/widgets/merovin_text_field.h"
#include "app/main/template_wizard_screens.h"
#include "app/providers/templates_provider.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "demo_root_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

namespace merovin::test {
namespace {

// A wide logo in black ink on transparency: unreadable on the dark background.
QByteArray darkLogoPng()
{
    QImage logo(480, 160, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setBrush(QColor(0x10, 0x10, 0x10));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(20, 20, 440, 120), 40, 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

class TemplateWizardFlow : public DemoRootFixture {
protected:
    TemplateWizardScreen* wizard() const { return root_->window()->findChild<TemplateWizardScreen*>(); }
    QWidget* find(const QString& key) const
    {
        TemplateWizardScreen* screen = wizard();
        return screen != nullptr ? screen->findChild<QWidget*>(key) : nullptr;
    }
    bool shown(const QString& key)
    {
        return waitFor([&] {
            QWidget* widget = find(key);
            return widget != nullptr && widget->isVisible() && !widget->rect().isEmpty();
        });
    }
    void click(const QString& key)
    {
        ASSERT_TRUE(shown(key)) << key.toStdString();
        QWidget* widget = find(key);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }
    void proceed()
    {
        ASSERT_TRUE(waitFor([&] { return wizard() != nullptr && !wizard()->findChildren<QWidget*>().isEmpty(); }));
        // The continue button of the page now shown (the one sliding out goes away).
        waitFor([] { return false; }, 320);
        click(QStringLiteral("wizard-continue"));
    }
    void type(const QString& key, const QString& text)
    {
        ASSERT_TRUE(shown(key)) << key.toStdString();
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        ASSERT_NE(field, nullptr) << key.toStdString();
        auto* editor = qobject_cast<QLineEdit*>(field->editorWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        drainEvents();
    }
};

TEST_F(TemplateWizardFlow, AStampsTemplateWithAOneColourLogoALocationAndQrSignUpEndsOnTheMembersList)
{
    start();
    ASSERT_TRUE(waitForLocation("/login"));
    signInAsOwner();
    ASSERT_TRUE(waitFor([&] { return context_->router->location() != QLatin1String("/login"); }));
    ASSERT_TRUE(waitFor([&] { return context_->signIn()->authedHttp().has_value(); }));

    TemplateWizardInputs inputs = templateWizardInputs(*context_, false);
    const QByteArray logo = darkLogoPng();
    inputs.design.pickFile = [logo](QWidget*) -> std::optional<PickedImageFile> {
        return PickedImageFile{logo, QStringLiteral("logo.png"), false};
    };
    inputs.location.currentPosition = []() -> QCoro::Task<std::optional<std::pair<double, double>>> {
        co_return std::pair<double, double>{45.81312, 15.97735};
    };
    QCoro::Task<> open = openTemplateWizardPage(root_, inputs);
    ASSERT_TRUE(waitFor([&] { return wizard() != nullptr; }));
    WizardController& controller = wizard()->controller();
    EXPECT_EQ(controller.index(), 1);

    click(QStringLiteral("subtype-card-stamps"));
    proceed();
    click(QStringLiteral("design-manually-button"));
    click(QStringLiteral("color-swatch-#141a21"));
    click(QStringLiteral("picker-tile-logo"));
    ASSERT_TRUE(waitFor([&] {
        const TemplateDraft& d = controller.draft();
        return d.logoForms.has_value() &&
               !wizard()->findChild<QWidget*>(QStringLiteral("wizard-design-step"))->findChildren<QWidget*>().isEmpty();
    }));
    if (controller.draft().logoForms->role != QLatin1String("onecolor")) {
        click(QStringLiteral("logo-form-onecolor"));
    }
    ASSERT_TRUE(waitFor([&] { return controller.draft().logoForms->role == QLatin1String("onecolor"); }));
    EXPECT_TRUE(controller.draft().logo->fileId.has_value());
    proceed();
    proceed(); // no links
    click(QStringLiteral("enroll-method-qr"));
    ASSERT_TRUE(waitFor([&] { return controller.draft().enrollMethod == EnrollMethod::qrCode; }));
    proceed();
    proceed(); // the sign-up page as it is
    type(QStringLiteral("location-name-field"), QStringLiteral("Old Town"));
    click(QStringLiteral("use-current-location-button"));
    ASSERT_TRUE(waitFor([&] { return controller.draft().lat.has_value(); }));
    ASSERT_TRUE(shown(QStringLiteral("location-pin-card")));
    proceed();
    type(QStringLiteral("review-name-field"), QStringLiteral("Coffee Stamps"));
    proceed();

    ASSERT_TRUE(shown(QStringLiteral("wizard-success-qr"))) << controller.draft().name.toStdString();
    const std::optional<TemplateRecord>& record = wizard()->publisher().createdRecord();
    ASSERT_TRUE(record.has_value());
    const std::optional<QString> id = templateIdOf(*record);
    ASSERT_TRUE(id.has_value());
    // The stored form is the catalogue's.
    ASSERT_TRUE(waitFor([&] {
        for (const TemplateRecord& stored : context_->templates()->templates()) {
            if (templateIdOf(stored) == id) {
                const std::optional<QString> form = templateText(stored, "enrollForm");
                return form.has_value() && form->contains(QStringLiteral("Full name"));
            }
        }
        return false;
    }));
    click(QStringLiteral("wizard-success-done"));
    EXPECT_TRUE(waitForLocation("/members"));
    EXPECT_TRUE(waitFor([&] { return wizard() == nullptr; }));
}

} // namespace
} // namespace merovin::test
