/*
 * Takes a newly registered business through the whole template wizard, in German, and checks what
 * ends up in the sandbox. The fixture makes a login, signs in and completes onboarding; only then
 * are the wizard inputs built, with fixed answers in place of the file picker and the position
 * source. The test goes page by page, waiting on the controller's draft where a result arrives
 * late, then reads the stored form back from the server and looks for the new location.
 */
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/main/template_wizard_screens.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/locations_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "app/services/auth/onboarding_profile.h"
#include "demo_root_fixture.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <algorithm>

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
    // The painter has to end before the image is saved, so that all drawing is finished and the
    // image is released.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

class TemplateWizardFlow : public DemoRootFixture {
protected:
    void TearDown() override
    {
        // The locale is set through a static call and outlives the fixture. Without the reset, a
        // language chosen by one test would carry over into the next one in the process.
        DemoRootFixture::TearDown();
        AppL10n::setLocale(AppLocale(QStringLiteral("en")));
    }
    // A business that has just signed up and finished onboarding, its program in the given language.
    void signUpAndOnboard(const QString& locale, const QString& business)
    {
        // A random id as the local part gives each run its own address, so the login does not
        // collide with one left in the sandbox.
        const QString email = QString::fromStdString(firestore::Firestore::newDocumentId()) + "@desk.example";
        createLogin(email, QStringLiteral("secret-1"));
        start(locale);
        ASSERT_TRUE(waitForLocation("/login"));
        runTask(AuthService::signInWithPassword(context_->clients, email, QStringLiteral("secret-1")));
        ASSERT_TRUE(waitForLocation("/onboarding")) << context_->router->location().toStdString();
        // As on the onboarding page, the answers come once the user data has loaded.
        ASSERT_TRUE(waitFor([&] { return !context_->signIn()->isLoading(); }));
        // QPointer turns null when the provider is destroyed, so a profile saved after that is
        // dropped instead of being applied to a dead object.
        QPointer<UserDataProvider> provider = userDataProviderOf(context_);
        OnboardingAnswers answers{business, QStringLiteral("DE"), QStringLiteral("Jana Weber"), QString(), QString()};
        runTask(AuthService::completeOnboarding(context_->clients, answers, [provider](firestore::Map saved) {
            if (provider) {
                provider->applySavedProfile(saved);
            }
        }));
        context_->router->refresh();
        // Leaving the two routes does not by itself show that signed-in requests can be made, so
        // authedHttp and the end of loading are awaited as well.
        ASSERT_TRUE(waitFor([&] {
            const QString& at = context_->router->location();
            return at != QLatin1String("/onboarding") && at != QLatin1String("/login") &&
                   context_->signIn()->authedHttp().has_value() && !context_->signIn()->isLoading();
        })) << context_->router->location().toStdString();
    }
    // The sign-up form the sandbox stores for the template.
    Json storedForm(const QString& id)
    {
        // Source::server bypasses the local cache, so the form is what the backend holds. The
        // field is JSON kept as a string, hence the parse; a missing document, a missing or
        // non-string field and unreadable text all give a null Json.
        const firestore::DocumentSnapshot snapshot = runTask(
            FirebaseApp::instance().firestore().doc("templates/" + id.toStdString()).get(firestore::Source::server));
        const firestore::Value* form = snapshot.exists() ? snapshot.data().find("enrollForm") : nullptr;
        if (form == nullptr || !form->isString()) {
            return Json();
        }
        return parseJson(std::string_view(form->asString())).value_or(Json());
    }
    TemplateWizardScreen* wizard() const { return root_->window()->findChild<TemplateWizardScreen*>(); }
    // Searches inside the wizard only, so a widget of the same name elsewhere in the window is not
    // hit. Null once the wizard has closed.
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
        // findChild returns a single match, so with two pages in the tree the click could land on
        // the leaving one.
        click(QStringLiteral("wizard-continue"));
    }
    void type(const QString& key, const QString& text)
    {
        ASSERT_TRUE(shown(key)) << key.toStdString();
        // The key names the wrapper; the key presses must go to the line edit inside it.
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        ASSERT_NE(field, nullptr) << key.toStdString();
        auto* editor = qobject_cast<QLineEdit*>(field->editorWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        drainEvents();
    }
};

// A business new to the program, working in German, makes its first template in the wizard.
TEST_F(TemplateWizardFlow, ANewAccountsStampsTemplateWithAOneColourLogoALocationAndQrSignUpEndsOnTheMembersList)
{
    signUpAndOnboard(QStringLiteral("de"), QStringLiteral("Café Nord"));
    // A fatal failure in the helper only returns from the helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());

    TemplateWizardInputs inputs = templateWizardInputs(*context_, false);
    const QByteArray logo = darkLogoPng();
    // Stands in for the file dialog and answers at once with the logo, which the lambda holds by
    // value.
    inputs.design.pickFile = [logo](QPointer<QWidget>) -> QCoro::Task<std::optional<PickedImageFile>> {
        co_return PickedImageFile{logo, QStringLiteral("logo.png"), false};
    };
    inputs.location.currentPosition = []() -> QCoro::Task<std::optional<std::pair<double, double>>> {
        co_return std::pair<double, double>{45.81312, 15.97735};
    };
    QCoro::Task<> open = openTemplateWizardPage(root_, inputs);
    ASSERT_TRUE(waitFor([&] { return wizard() != nullptr; }));
    // Valid only while the wizard is open, so nothing may use it after the success page is closed.
    WizardController& controller = wizard()->controller();
    EXPECT_EQ(controller.index(), 1);

    click(QStringLiteral("subtype-card-stamps"));
    proceed();
    click(QStringLiteral("design-manually-button"));
    // The background is nearly as dark as the logo's ink: its red is 0x14 against 0x10, or 20
    // against 16. The logo therefore needs its one-colour form.
    click(QStringLiteral("color-swatch-#141a21"));
    click(QStringLiteral("picker-tile-logo"));
    ASSERT_TRUE(waitFor([&] {
        const TemplateDraft& d = controller.draft();
        return d.logoForms.has_value() &&
               !wizard()->findChild<QWidget*>(QStringLiteral("wizard-design-step"))->findChildren<QWidget*>().isEmpty();
    }));
    // The one-colour form may already be selected; then the click is left out. The wait above
    // makes sure logoForms is set before it is dereferenced.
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
    // The sandbox holds the sign-up form in the program's language.
    const Json form = storedForm(*id);
    ASSERT_TRUE(form.is_object()) << id->toStdString();
    EXPECT_EQ(form.value("title", std::string()), "Café Nord beitreten");
    EXPECT_EQ(form.value("buttonLabel", std::string()), "Registrieren");
    std::vector<std::string> labels;
    for (const Json& field : form.value("fields", Json::array())) {
        labels.push_back(field.value("label", std::string()));
    }
    // The order of the fields is left open: the label only has to be among them, and a failure
    // prints the whole form.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Vollständiger Name"), labels.end()) << form.dump();
    // The business's first location is the one chosen on the location page.
    auto* places = context_->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"));
    ASSERT_NE(places, nullptr);
    // The provider can learn of the new location some time after publishing, so its list is
    // polled.
    EXPECT_TRUE(waitFor([&] {
        return std::any_of(places->locations().begin(), places->locations().end(),
                           [](const Location& place) { return place.name == QLatin1String("Old Town"); });
    }));
    click(QStringLiteral("wizard-success-done"));
    EXPECT_TRUE(waitForLocation("/members"));
    EXPECT_TRUE(waitFor([&] { return wizard() == nullptr; }));
}

} // namespace
} // namespace merovin::test
