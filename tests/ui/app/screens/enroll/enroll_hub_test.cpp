/*
 * Drives the sign-up form editor, the QR poster panel and the hub that holds the form tab, with
 * real widgets in a shown window. Saves travel over HTTP to a loopback server that records each
 * request, while fakes for preferences, printing and sharing record the rest. The network work
 * depends on the event loop, so tests act, pump events until a condition holds, and then read what
 * was recorded. Posters and PDFs are checked with the outside programs zbarimg, pdfinfo and
 * pdftoppm. A few tests at function level need no fixture.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/theme/enroll_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/screens/enroll/enroll_card_border.h"
#include "app/screens/enroll/enroll_form_editor.h"
#include "app/screens/enroll/enroll_hub_screen.h"
#include "app/screens/enroll/enroll_qr_panel.h"
#include "app/screens/enroll/poster_print_sink.h"
#include "app/services/auth/authed_http.h"
#include "app/widgets/enroll_qr/enroll_form_preview.h"
#include "platform/http/loopback_server.h"
#include "platform/os/fakes/fake_share_sheet.h"
#include "platform/pdf/a4_image_pdf.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <iostream>

using namespace merovin;

namespace {

// The adjacent literals join into one JSON text. It stores a full set of colours on purpose: a
// save that edits just the title must send none of them back.
const char* kStoredForm =
    R"({"title":"Join Café Nord & Co.","fieldVariant":"outlined","backgroundColor":"#E6965A","titleColor":"#141A21",)"
    R"("buttonColor":"#DB3B33","textColor":"#101010","fields":[{"label":"Name","id":"name","type":"name",)"
    R"("required":true,"fieldValue":"accountName"},{"label":"Mobile","id":"phone","type":"tel"}]})";

// The id returns in the request path, the poster link and the preference key, and the issuer name
// in the export file name, so a change here reaches many expected strings.
TemplateRecord beanTemplate()
{
    TemplateRecord record;
    record.set("id", "tpl-bean");
    record.set("name", "Bean card");
    record.set("pass", R"({"issuerName":"Café Nord & Co.","backgroundColor":"#6B3E26","labelColor":"#F5C16C"})");
    record.set("enrollForm", kStoredForm);
    return record;
}

// Records what a print would have sent.
class RecordingPrintSink final : public PosterPrintSink {
public:
    QByteArray pdf;
    QString job;
    void print(const QByteArray& document, const QString& jobName, QWidget*,
               std::function<void(std::optional<QString>)> done) override
    {
        pdf = document;
        job = jobName;
        // Done is called before print() returns, with no error text, so the caller sees a finished
        // print within the same call.
        done(std::nullopt);
    }
};

// Pumps events between checks until the condition holds or the limit passes. The condition runs
// many times, so it must have no side effects.
template <typename Done>
bool waitFor(Done done, int limitMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        test::drainEvents(1);
    }
    // A last check counts a condition that came true during the final round of events.
    return done();
}

// Blocks for up to 20 seconds and returns standard output alone. A program that cannot start gives
// an empty string, so the check on its output or its result file fails.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// GoogleTest builds a new fixture for each test, so requests, preferences and the folder start
// empty. The endpoint and the toast timing live outside the fixture and are put back in TearDown.
class EnrollHubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = new QWidget;
        window_->resize(900, 1000);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        // The window has no layout of its own, so the scope is sized by hand. Test widgets go into
        // the layout on the scope's child and are still found from the window.
        scope->setGeometry(window_->rect());
        layout_ = new QVBoxLayout(scope->child());
        window_->show();
        setMerovinToastTiming({0});
        ASSERT_TRUE(folder_.isValid());
        // The status is read when a request arrives, so a test can set answer_ after SetUp. The
        // request is stored before the answer is sent.
        server_ = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) -> QCoro::Task<HttpResponse> {
            requests_.push_back(request);
            co_return HttpResponse::json(answer_, Json{{"id", "tpl-bean"}});
        });
        ASSERT_TRUE(server_->listen());
        // The other endpoints keep their values. Without the trailing slash, a path such as
        // /api/templates/tpl-bean can be appended without a double slash.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_->baseUrl().toString(QUrl::StripTrailingSlash);
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override
    {
        // The widgets go first, while the test endpoint is still in place. The final round of
        // events lets queued work run before the next test.
        delete window_;
        AuthEndpoints::resetForTesting();
        setMerovinToastTiming({});
        test::drainEvents(1);
    }

    // The fakes are shared with the fixture, so a test can read what a widget did with them. The
    // poster folder is named but not created here, which leaves that to the export.
    EnrollHubServices services(bool canEdit)
    {
        EnrollHubServices s;
        s.preferences = preferences_;
        s.print = print_;
        s.share = share_;
        s.exportFolder = folder_.filePath(QStringLiteral("posters"));
        s.enrollHost = QStringLiteral("join.example.com");
        // Even with canEdit, just templates.edit is granted; a widget that asks for another right
        // is refused.
        s.hasMembershipPermission = [canEdit](const QString& permission) {
            return canEdit && permission == QLatin1String("templates.edit");
        };
        s.forms =
            EnrollFormWriter([] { return std::optional<AuthedHttp>(AuthedHttp::owner(QStringLiteral("test-key"))); });
        return s;
    }
    // Returns null for a widget that exists but is hidden or has no area, so a non-null result
    // means it is shown. Only the first widget with that name is looked at.
    template <typename T>
    T* find(const QString& name) const
    {
        T* widget = window_->findChild<T*>(name);
        return widget && widget->isVisible() && !widget->rect().isEmpty() ? widget : nullptr;
    }
    // The wait allows for widgets that are built or laid out late. A failed assertion here leaves
    // this helper, while the calling test carries on.
    void click(const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(name) != nullptr; })) << name.toStdString();
        QTest::mouseClick(find<QWidget>(name), Qt::LeftButton);
    }
    EnrollFormEditor* showEditor(bool canEdit)
    {
        auto* editor = new EnrollFormEditor(beanTemplate(), services(canEdit));
        // Adding the editor to the layout gives it a parent, so it is freed with the window.
        layout_->addWidget(editor);
        test::drainEvents(2);
        return editor;
    }
    // Reads the latest request, so call it after waiting for one: back() on an empty list is
    // undefined. A body that does not parse gives an empty value.
    Json sentForm() const
    {
        const auto body = parseJson(requests_.back().body);
        return body ? (*body)["enrollForm"] : Json();
    }
    // Gives an empty string when there is no toast or it has no message, so a comparison fails
    // instead of crashing.
    QString toastText() const
    {
        auto* toast = window_->findChild<MerovinToastView*>("merovin-toast");
        auto* text = toast ? toast->findChild<MerovinText*>("merovin-toast-message") : nullptr;
        return text ? text->text() : QString();
    }

    QWidget* window_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QTemporaryDir folder_;
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    std::shared_ptr<RecordingPrintSink> print_ = std::make_shared<RecordingPrintSink>();
    std::shared_ptr<FakeShareSheet> share_ = std::make_shared<FakeShareSheet>();
    std::unique_ptr<LoopbackHttpServer> server_;
    std::vector<HttpRequest> requests_;
    int answer_ = 200;
};

} // namespace

TEST_F(EnrollHubTest, SaveSendsTheEditWithoutTouchingAnUnchosenLook)
{
    EnrollFormEditor* editor = showEditor(true);
    auto* save = editor->findChild<MerovinButton*>("enroll-form-save");
    ASSERT_NE(save, nullptr);
    // With nothing edited, the save button has no press handler; it gets one after the first edit
    // and loses it again after a good save.
    EXPECT_FALSE(save->hasOnPressed());
    ASSERT_TRUE(waitFor([&] { return find<MerovinTextField>("enroll-title-field") != nullptr; }));
    // Key clicks type into what the field holds, yet the sent title must be exactly the typed
    // words, so the stored title may not be left in front of them.
    QTest::keyClicks(find<MerovinTextField>("enroll-title-field")->lineEdit(), "Coffee club");
    EXPECT_TRUE(save->hasOnPressed());
    click("enroll-form-save");
    ASSERT_TRUE(waitFor([&] { return !editor->saving() && !requests_.empty(); }));
    ASSERT_TRUE(waitFor([&] { return !editor->hasUnsavedChanges(); }));
    EXPECT_EQ(requests_.back().method, "PATCH");
    EXPECT_EQ(requests_.back().rawPath, "/api/templates/tpl-bean");
    const Json form = sentForm();
    EXPECT_EQ(form["title"], "Coffee club");
    // An absent key means the look was not chosen, although the stored form has a value for each
    // of these.
    for (const char* key : {"backgroundColor", "titleColor", "buttonColor", "fieldVariant", "textColor"}) {
        EXPECT_FALSE(form.contains(key)) << key;
    }
    EXPECT_EQ(form["fields"][1]["id"], "phone");
    EXPECT_FALSE(save->hasOnPressed());
    EXPECT_EQ(toastText(), "Sign-up form saved.");

    click("enroll-preset-dark");
    click("enroll-form-save");
    // Waiting for the second request matters, as sentForm() would otherwise still read the first
    // one.
    ASSERT_TRUE(waitFor([&] { return requests_.size() == 2 && !editor->saving(); }));
    const Json dark = sentForm();
    EXPECT_EQ(dark["backgroundColor"], "#141A21");
    EXPECT_EQ(dark["buttonColor"], "#DB3B33");
    // Here the key is present with null, unlike the first save, where it was missing: choosing a
    // preset clears the stored text colour, while leaving the look alone does not mention it.
    EXPECT_TRUE(dark.contains("textColor") && dark["textColor"].is_null());
}

// Each edit builds on the one before it: the rows never act on the form they were first built from.
TEST_F(EnrollHubTest, EditsInARowAreAllSaved)
{
    EnrollFormEditor* editor = showEditor(true);
    const auto tick = [&](const QString& name) {
        ASSERT_TRUE(waitFor([&] { return find<QCheckBox>(name) != nullptr; })) << name.toStdString();
        // The box is looked up again on each call and not kept, since an edit can rebuild the rows
        // and leave an old pointer dangling.
        find<QCheckBox>(name)->click();
        test::drainEvents(2);
    };
    tick("enroll-include-Birthday");
    tick("enroll-include-E-mail");
    ASSERT_TRUE(waitFor([&] { return find<MerovinTextField>("enroll-title-field") != nullptr; }));
    QTest::keyClicks(find<MerovinTextField>("enroll-title-field")->lineEdit(), "Coffee club");
    tick("enroll-include-Gender");
    click("enroll-form-save");
    ASSERT_TRUE(waitFor([&] { return !requests_.empty() && !editor->saving(); }));
    const Json form = sentForm();
    EXPECT_EQ(form["title"], "Coffee club");
    QStringList types;
    for (const Json& field : form["fields"]) {
        types << QString::fromStdString(field.value("type", std::string()));
    }
    // Name and tel come from the stored form, the other three from the ticked boxes. If an edit
    // started from an old copy of the form, an earlier tick or the title would be lost.
    for (const char* type : {"name", "tel", "bday", "email", "sex"}) {
        EXPECT_TRUE(types.contains(type)) << type << " in " << types.join(',').toStdString();
    }
}

TEST_F(EnrollHubTest, AForbiddenSaveShowsTheStatusAndKeepsTheEdit)
{
    // The status is set before the save. A refusal must leave the edit in place and the button
    // usable, so the user can try again.
    answer_ = 403;
    EnrollFormEditor* editor = showEditor(true);
    ASSERT_TRUE(waitFor([&] { return find<QCheckBox>("enroll-include-Birthday") != nullptr; }));
    find<QCheckBox>("enroll-include-Birthday")->click();
    click("enroll-form-save");
    ASSERT_TRUE(waitFor([&] { return !requests_.empty() && !editor->saving(); }));
    EXPECT_EQ(toastText(), "Error: 403");
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_TRUE(editor->findChild<MerovinButton*>("enroll-form-save")->hasOnPressed());
}

TEST_F(EnrollHubTest, WithoutTheEditRightTheFormIsReadOnly)
{
    EnrollFormEditor* editor = showEditor(false);
    // Without the right the button is not built at all, so its absence is checked and not a
    // disabled state.
    EXPECT_EQ(editor->findChild<MerovinButton*>("enroll-form-save"), nullptr);
    ASSERT_TRUE(waitFor([&] { return find<MerovinText>("enroll-form-no-permission") != nullptr; }));
    EXPECT_TRUE(find<MerovinTextField>("enroll-title-field")->lineEdit()->isReadOnly());
    EXPECT_FALSE(find<QCheckBox>("enroll-include-Birthday")->isEnabled());
    // The preset is still shown and takes the click, but the click must not change the form.
    click("enroll-preset-dark");
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(EnrollHubTest, EachDesignExportsAPosterThatScansToTheLocationLink)
{
    // The space in the location shows the encoding: loc 1 has to come out of the scanned code as
    // l=loc+1.
    const EnrollQrBrand brand = EnrollQrBrand::fromTemplate(beanTemplate(), "join.example.com").atLocation("loc 1");
    const EnrollPosterTexts texts{"Scan to join", "Join Café Nord & Co.", "join.example.com"};
    for (const EnrollQrDesign design : kEnrollQrDesigns) {
        const QString file = folder_.filePath(enrollQrDesignName(design) + ".png");
        const QImage poster = renderPoster(1200, brand, design, texts, QImage());
        // Posters keep a 3:4 shape, so a width of 1200 gives a height of 1600.
        ASSERT_EQ(poster.size(), QSize(1200, 1600));
        ASSERT_TRUE(poster.save(file));
        EXPECT_EQ(run("zbarimg", {"--quiet", "--raw", file}).trimmed(), "https://join.example.com/tpl-bean?l=loc+1")
            << enrollQrDesignName(design).toStdString();
    }
}

TEST(EnrollFormPreviewTest, ALongTitleWrapsAndTheFormGrowsToHoldIt)
{
    const EnrollPreset preset = enrollPresetsFor(std::nullopt, QColor(0x14, 0x1A, 0x21), "Yours").front();
    EnrollConfig config = EnrollConfig::defaults();
    config.title = QStringLiteral("Join us");
    const EnrollFormPreview shortTitle(preset, config, "Café Nord", QImage(), std::nullopt);
    config.title = QStringLiteral("Join the coffee club and collect stamps every time you visit us");
    const EnrollFormPreview longTitle(preset, config, "Café Nord", QImage(), std::nullopt);
    // Both previews are measured at the same width and differ just in the title, so extra height
    // can come from nothing but its wrapping. The margin of 20 asks for more than a rounding
    // difference.
    EXPECT_GT(longTitle.heightForWidth(375), shortTitle.heightForWidth(375) + 20);
}

TEST(EnrollCardBorderTest, TheBorderFadesFromOneLookToTheOtherAndStopsAtItsEnds)
{
    const EnrollCardBorder plain = enrollCardBorder(false);
    const EnrollCardBorder chosen = enrollCardBorder(true);
    EXPECT_EQ(chosen.width, 2);
    EXPECT_EQ(plain.width, 1);
    // Positions outside 0 to 1 are held at the ends: -1 gives the plain border and 2 the chosen
    // one.
    EXPECT_EQ(enrollCardBorderBetween(false, true, -1), plain);
    EXPECT_EQ(enrollCardBorderBetween(false, true, 0), plain);
    EXPECT_EQ(enrollCardBorderBetween(false, true, 1), chosen);
    EXPECT_EQ(enrollCardBorderBetween(false, true, 2), chosen);
    const EnrollCardBorder half = enrollCardBorderBetween(true, false, 0.5);
    EXPECT_DOUBLE_EQ(half.width, 1.5);
    // Going from width 2 to 1, halfway is 1.5. The added 1 rounds a half up: reds of 101 and 200
    // give 302 / 2 = 151.
    EXPECT_EQ(half.color.red(), (chosen.color.red() + plain.color.red() + 1) / 2);
}

TEST(EnrollFooterLogoTest, TheLogoIsSeventeenHighInTheInkWithItsDarkPartsLeftOut)
{
    const QImage logo = enrollFooterLogo(QColor(0, 0, 0, 204), 17);
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.height(), 17);
    int inked = 0;
    int clear = 0;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QColor pixel = logo.pixelColor(x, y);
            // Pixels between the two cases are soft edges and count as neither inked nor clear.
            if (pixel.alpha() > 150) {
                ++inked;
                // The mask drops the alpha byte, so this compares the colour alone with black.
                EXPECT_EQ(pixel.rgb() & 0xFFFFFF, 0u);
            } else if (pixel.alpha() == 0) {
                ++clear;
            }
            // No pixel may be more opaque than the ink, whose alpha is 204.
            EXPECT_LE(pixel.alpha(), 204);
        }
    }
    // Both counts are needed: a blank image would fail the first and a filled block the second.
    EXPECT_GT(inked, 20);
    EXPECT_GT(clear, 20);
}

TEST_F(EnrollHubTest, ChoosingADesignFadesTheOldAndNewBordersOnly)
{
    auto* panel = new EnrollQrPanel(beanTemplate(), services(true));
    layout_->addWidget(panel);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>("enroll-qr-design-minimal") != nullptr; }));
    // No animation may exist before the click, or the checks below could find one that the choice
    // did not start.
    EXPECT_EQ(window_->findChildren<QVariantAnimation*>().size(), 0);
    click("enroll-qr-design-minimal");
    test::drainEvents();
    // A fade shows as an animation object under the design's frame, so this has to be asked soon
    // after the click, while the fade still runs.
    const auto fading = [&](const char* design) {
        QWidget* frame = find<QWidget>(QStringLiteral("enroll-qr-design-frame-") + design);
        return frame != nullptr && frame->findChild<QVariantAnimation*>() != nullptr;
    };
    EXPECT_TRUE(fading("minimal"));
    // Nothing was stored for this template, so pass was the design in use and its border has to
    // fade out.
    EXPECT_TRUE(fading("pass"));
    EXPECT_FALSE(fading("bold"));
}

TEST_F(EnrollHubTest, ShareAndPrintExportOnceAtFullSize)
{
    auto* panel = new EnrollQrPanel(beanTemplate(), services(true));
    layout_->addWidget(panel);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>("enroll-qr-share") != nullptr; }));
    click("enroll-qr-design-bold");
    // The choice is stored under the template id, so each template keeps its own design.
    EXPECT_EQ(preferences_->getString("enrollQrDesign:tpl-bean"), "bold");
    panel->share();
    panel->share();
    ASSERT_EQ(share_->shared.size(), 2U); // the fake answers at once, so the second press finds it free
    const FakeShareSheet::Shared& shared = share_->shared.front();
    // Café Nord & Co. becomes caf-nord-co: letters turn lower case, and each run of other
    // characters, such as the é with the space after it, becomes one hyphen, with none left at the
    // end.
    EXPECT_EQ(QFileInfo(shared.filePath).fileName(), "caf-nord-co-signup-qr.png");
    EXPECT_EQ(shared.mimeType, "image/png");
    EXPECT_EQ(shared.text, "https://join.example.com/tpl-bean");
    EXPECT_EQ(QImage(shared.filePath).size(), QSize(1200, 1600));
    // The mask keeps the read bits of group and others, and neither may be set on the folder that
    // holds the poster.
    EXPECT_EQ(QFileInfo(QFileInfo(shared.filePath).absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());

    click("enroll-qr-print");
    ASSERT_FALSE(print_->pdf.isEmpty());
    EXPECT_EQ(print_->job, "caf-nord-co-signup-qr");
    const QString pdf = folder_.filePath("poster.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(print_->pdf);
    // Closing writes out the buffered bytes before the outside programs open the file.
    out.close();
    const QString info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // This is the size of an A4 page in points, as pdfinfo prints it.
    EXPECT_TRUE(info.contains("595.28 x 841.89 pts")) << info.toStdString();
    // The program adds the page number to the given prefix, which gives page-1.png. A low
    // resolution is enough to prove that the page can be drawn.
    run("pdftoppm", {"-png", "-r", "30", pdf, folder_.filePath("page")});
    EXPECT_FALSE(QImage(folder_.filePath("page-1.png")).isNull());
}

// Without a file manager to show it in, a shared poster is still saved: the toast says where, not "went wrong".
TEST_F(EnrollHubTest, AShareWithNoSheetToOpenSaysWhereThePosterWasSaved)
{
    share_->shows = false;
    auto* panel = new EnrollQrPanel(beanTemplate(), services(true));
    layout_->addWidget(panel);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>("enroll-qr-share") != nullptr; }));
    click("enroll-qr-share");
    // The fake records the request even when it shows nothing, which gives the test the path to
    // compare with the toast.
    ASSERT_EQ(share_->shared.size(), 1U);
    const QString path = share_->shared.front().filePath;
    EXPECT_EQ(QImage(path).size(), QSize(1200, 1600));
    EXPECT_EQ(toastText(), "Poster saved to " + QDir::toNativeSeparators(path));
    EXPECT_TRUE(waitFor([&] { return panel->findChild<MerovinButton*>("enroll-qr-share")->hasOnPressed(); }));
}

TEST_F(EnrollHubTest, AStoredDesignNameIsRestoredAndAnUnknownOneIgnored)
{
    // The name is stored before the panel is built, since the design is read right after
    // construction with no events in between.
    preferences_->setNow("enrollQrDesign:tpl-bean", PreferenceValue(QStringLiteral("minimal")));
    EnrollQrPanel minimal(beanTemplate(), services(true));
    EXPECT_EQ(minimal.design(), EnrollQrDesign::minimal);
    preferences_->setNow("enrollQrDesign:tpl-bean", PreferenceValue(QStringLiteral("poster")));
    EnrollQrPanel unknown(beanTemplate(), services(true));
    // A stored name that matches no design falls back to pass, the same design as with nothing
    // stored.
    EXPECT_EQ(unknown.design(), EnrollQrDesign::pass);
}

// Figures only, never a pass condition: run with --gtest_also_run_disabled_tests.
TEST_F(EnrollHubTest, DISABLED_PosterExportBenchmark)
{
    const EnrollQrBrand brand = EnrollQrBrand::fromTemplate(beanTemplate(), "join.example.com");
    const EnrollPosterTexts texts{"Scan to join", "Join Café Nord & Co.", "join.example.com"};
    constexpr int kRounds = 5;
    // Kept outside the loop because the PDF timing below reuses the poster of the last design.
    QImage last;
    for (const EnrollQrDesign design : kEnrollQrDesigns) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRounds; ++i) {
            last = renderPoster(1200, brand, design, texts, QImage());
            QByteArray png;
            // Encoding into memory keeps disk speed out of the figure.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            last.save(&buffer, "PNG");
        }
        // The time covers painting and encoding together, and the integer division drops fractions
        // of a millisecond.
        std::cout << enrollQrDesignName(design).toStdString() << ": paint + PNG " << timer.elapsed() / kRounds
                  << " ms\n";
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        a4ImagePdf(last, 428.6);
    }
    std::cout << "A4 PDF: " << timer.elapsed() / kRounds << " ms\n";
}

// The form preview keeps its own width, so the page is as tall as its content and Save follows the preview.
TEST_F(EnrollHubTest, TheFormTabEndsWithSaveRightBelowThePreview)
{
    window_->resize(880, 730);
    auto* hub = new EnrollHubScreen(beanTemplate(), services(true));
    layout_->addWidget(hub);
    test::drainEvents(4);
    // Events are pumped before and after the switch, so the positions read below come from a
    // finished layout.
    hub->showTab(1);
    test::drainEvents(4);
    auto* save = hub->findChild<QWidget*>("enroll-form-save");
    auto* preview = hub->findChild<EnrollFormPreview*>("enroll-form-preview");
    ASSERT_TRUE(save && preview);
    // The preview must have exactly the height its width asks for, so it is neither stretched nor
    // squeezed by the page.
    EXPECT_EQ(preview->height(), preview->heightForWidth(preview->width()));
    // The bottom edge is mapped into the parent of the save button, so it can be compared with
    // save->y(). The parent must also be an ancestor of the preview for mapTo() to work.
    const int previewBottom = preview->mapTo(save->parentWidget(), QPoint(0, preview->height())).y();
    EXPECT_GE(save->y(), previewBottom);
    // With a spacing of 16, for example, the gap could be anything from 0 to 48, which leaves room
    // for margins but not for an empty stretch of page.
    EXPECT_LE(save->y() - previewBottom, 3 * kEnrollMetrics.sectionSpacing);
}
