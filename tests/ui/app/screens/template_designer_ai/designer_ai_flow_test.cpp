/*
 * Takes the AI side of the designer from the source panel through a drafted preview to an adopted
 * and published template, against sandbox services. The fixture signs in a new login for a test
 * and builds the screen with real template, AI and connection services, replacing only the
 * browser, the mail launcher and the publishing sinks. Opened addresses are recorded, and a test
 * plays the browser by posting the authorise form itself. Because the services answer in real
 * time, the helpers wait for a visible widget before they click or type.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/ai_draft_flow.h"
#include "app/providers/template_publisher.h"
#include "app/screens/template_designer/ai/designer_ai_preview_panel.h"
#include "app/screens/template_designer/ai/designer_connect_controls.h"
#include "app/screens/template_designer/designer_pass_preview.h"
#include "app/screens/template_designer/template_designer_screen.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/integrations/meta_connection_service.h"
#include "app/services/templates/template_publish_flow.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/os/url_launcher.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

class RecordingLauncher : public UrlLauncher {
public:
    // Records the address and then reports that nothing was opened, so a test can inspect the link
    // without a mail program starting.
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return false;
    }
    QList<QUrl> opened;
};

// The designer of a fresh sandbox account with the AI flow, a browser that posts the authorise form, and a
// template API that creates and patches for real.
class DesignerAiFlowTest : public test::SandboxSuite {
protected:
    // Runs once for the suite, so its tests share one seeded sandbox. Separation between them
    // comes from the new login made in SetUp.
    static void SetUpTestSuite()
    {
        startSandbox(QStringLiteral("tests/integration/app/services/ai/social_seed.json"),
                     {QStringLiteral("--ai-frame-delay-ms"), QStringLiteral("0")});
    }

    void SetUp() override
    {
        test::SandboxSuite::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before sandbox_ is used. screen_ is then still null, which TearDown's
        // reset accepts.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        endpoints.webAppUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        auth_ = newLogin();
        // The token source keeps this raw pointer and is copied into the services, so auth_ must
        // outlive them. A token is asked for on each call and not stored here.
        auth::FirebaseAuth* signedIn = auth_.get();
        const AuthedHttp::IdTokenSource tokens = [signedIn]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await signedIn->getIdToken());
        };
        const AuthedHttp api = AuthedHttp::collaborator(std::nullopt, tokens);

        DesignerScreenInputs inputs;
        PublishSinks sinks;
        auto access = [api] { return PublishAccess{api, true, QString()}; };
        sinks.setDefaultTemplate = [this](TemplateRecord) -> QCoro::Task<> {
            ++defaults_;
            co_return;
        };
        sinks.selectTemplate = [](QString, TemplateRecord) {};
        inputs.publisher = std::make_shared<TemplatePublisher>(access, sinks, QStringLiteral("Designer"));
        inputs.ai.services.ai =
            std::make_shared<AiTemplateService>(nullptr, AiTemplateServiceOptions{.idTokens = tokens});
        inputs.ai.services.meta = std::make_shared<MetaConnectionService>(
            api, [this](QUrl address, QString) -> QCoro::Task<std::optional<QUrl>> {
                opened_.append(address);
                co_return std::nullopt; // the browser finishes on its own; the test posts the form
            });
        inputs.ai.launcher = launcher_;
        screen_ = std::make_unique<TemplateDesignerScreen>(inputs);
        screen_->resize(1280, 900);
        screen_->show();
        test::drainEvents();
    }
    void TearDown() override
    {
        // Destroying the screen before the endpoints are restored, and while auth_ still exists,
        // keeps its services from outliving what they were set up with.
        screen_.reset();
        AuthEndpoints::resetForTesting();
    }

    QWidget* find(const QString& key) const { return screen_->findChild<QWidget*>(key); }
    // Several widgets can carry the same name, for example one on a hidden page, and findChild
    // might return that one. This picks the first visible match, or null if there is none.
    QWidget* shown(const QString& key) const
    {
        for (QWidget* widget : screen_->findChildren<QWidget*>(key)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
    // Polls for up to 10 seconds of real time. A visible widget may still have an empty rect
    // before layout, and then its centre would be no use for a click.
    bool waitShown(const QString& key)
    {
        return QTest::qWaitFor([&] { return shown(key) != nullptr && !shown(key)->rect().isEmpty(); }, 10000);
    }
    void click(const QString& key)
    {
        ASSERT_TRUE(waitShown(key)) << key.toStdString();
        // Looked up again after the wait, so the click goes to the widget that is visible now.
        QWidget* widget = shown(key);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        test::drainEvents();
    }
    // Always finishes with Return, which submits the field. The text is added to what is already
    // there, so a test has to clear a rejected entry first.
    void type(const QString& key, const QString& text)
    {
        ASSERT_TRUE(waitShown(key)) << key.toStdString();
        auto* field = qobject_cast<MerovinTextField*>(shown(key));
        ASSERT_NE(field, nullptr);
        auto* editor = qobject_cast<QLineEdit*>(field->editorWidget());
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        test::drainEvents();
    }
    // Goes from setup to the design step and picks the AI branch there. It must be called on a
    // freshly built screen, which starts at setup.
    void openAi()
    {
        click("designer-next");
        click("design-with-ai-button");
        ASSERT_TRUE(waitShown("ai-source-panel"));
    }
    // Stands in for the user's approval in the browser: an address ending in "?state=abc" is
    // posted to without its query, with state=abc as form data. The status is returned so that
    // callers can check refusals too.
    int postAuthorise(const QUrl& address)
    {
        const QString state = QUrlQuery(address).queryItemValue(QStringLiteral("state"));
        QUrl form = address;
        form.setQuery(QString());
        HttpClient browser;
        return runTask(browser.postForm(form, {{"state", state}})).status;
    }

    // screen_ is declared last and so destroyed first, which also protects the raw auth pointer
    // when TearDown has not run.
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::shared_ptr<RecordingLauncher> launcher_ = std::make_shared<RecordingLauncher>();
    QList<QUrl> opened_;
    int defaults_ = 0;
    std::unique_ptr<TemplateDesignerScreen> screen_;
};

} // namespace

TEST_F(DesignerAiFlowTest, DraftsFromAWebsiteAdoptsAndPublishes)
{
    openAi();
    // The button may be absent or merely hidden here; both mean there is no way forward until a
    // design is chosen.
    EXPECT_FALSE(find("designer-next") && find("designer-next")->isVisible());
    // Both providers configured, neither connected: Instagram's button first, then Facebook's.
    ASSERT_TRUE(waitShown("ai-connect-facebook"));
    // Both positions are mapped to the screen, because y values relative to different parents
    // could not be compared.
    EXPECT_LT(shown("ai-connect-instagram")->mapTo(screen_.get(), QPoint()).y(),
              shown("ai-connect-facebook")->mapTo(screen_.get(), QPoint()).y());

    // A single word without a dot is refused, and the error shows on the panel without a draft
    // being started.
    type("ai-website-field", "nohost");
    ASSERT_TRUE(waitShown("ai-website-error"));
    EXPECT_EQ(qobject_cast<MerovinText*>(shown("ai-website-error"))->text(),
              QStringLiteral("That does not look like a website address."));
    auto* field = qobject_cast<MerovinTextField*>(shown("ai-website-field"));
    qobject_cast<QLineEdit*>(field->editorWidget())->clear();
    type("ai-website-field", "example.com");
    ASSERT_TRUE(waitShown("ai-preview-panel"));
    // The scheme is added to the typed "example.com", so the flow works with a full address.
    EXPECT_EQ(screen_->aiFlow()->lastAddress(), QStringLiteral("https://example.com"));
    EXPECT_NE(shown("ai-rationale"), nullptr);
    EXPECT_TRUE(dynamic_cast<DesignerAiPreviewPanel*>(shown("ai-preview-panel"))->sideBySide());

    click("ai-report-content");
    ASSERT_EQ(launcher_->opened.size(), 1);
    EXPECT_EQ(launcher_->opened[0].scheme(), QStringLiteral("mailto"));
    // Compared in fully encoded form, where the spaces of the subject appear as %20.
    EXPECT_TRUE(launcher_->opened[0].toString(QUrl::FullyEncoded).contains("subject=AI%20content%20report"));

    // Remembered before adopting, since the drafted design must leave the sign-up look as it was.
    const QString enrollPreset = screen_->controller().draft().enrollPresetId;
    click("ai-use-design");
    EXPECT_EQ(screen_->controller().step(), DesignerStep::design);
    EXPECT_EQ(screen_->controller().draft().name, QStringLiteral("Example Rewards"));
    EXPECT_EQ(screen_->controller().draft().enrollPresetId, enrollPreset);
    EXPECT_TRUE(screen_->controller().draft().aiDesign.has_value());

    // Four presses lead from design through links, sign-up and location to review. No name is
    // typed there, because the adopted design already brought one, and so the next press publishes
    // at once.
    for (int step = 0; step < 4; ++step) {
        click("designer-next");
    }
    ASSERT_EQ(screen_->controller().step(), DesignerStep::review);
    click("designer-next");
    ASSERT_TRUE(QTest::qWaitFor([&] { return defaults_ == 1; }, 10000));
    EXPECT_EQ(screen_->controller().createStatus(), DesignerCreateStatus::success);
}

TEST_F(DesignerAiFlowTest, ConnectsFacebookChecksAgainPicksAPageAndDrafts)
{
    openAi();
    click("ai-connect-facebook");
    // The address is recorded when the connection service opens the browser. It carries the state
    // that the authorise form needs, so nothing can be posted before this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened_.size() == 1; }, 10000));
    // Back from the browser before finishing: the bar asks to finish there.
    ASSERT_TRUE(waitShown("ai-finish-in-browser"));
    EXPECT_EQ(postAuthorise(opened_[0]), 200);
    // A reused state is refused.
    EXPECT_EQ(postAuthorise(opened_[0]), 400);
    // The button can be on screen but disabled, so being shown is not enough. The null check comes
    // first because the lambda also runs while it is missing.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown("ai-check-again") && shown("ai-check-again")->isEnabled(); }, 10000));
    click("ai-check-again");
    ASSERT_TRUE(waitShown("ai-page-panel"));
    // The account is connected by now, but a draft starts only after one of its pages is picked.
    click("ai-page-page-1");
    ASSERT_TRUE(waitShown("ai-preview-panel"));
    EXPECT_EQ(screen_->aiFlow()->lastSource(), AiDraftSource::facebook);
    EXPECT_EQ(screen_->aiFlow()->result()->profileName, QStringLiteral("Kava Bar Zagreb"));

    // Back on the source panel the Facebook row is usable and designs from this page.
    click("ai-back");
    ASSERT_TRUE(waitShown("ai-connection-facebook"));
    auto* row = dynamic_cast<DesignerConnectionRow*>(shown("ai-connection-facebook"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->subtitleText(), QStringLiteral("Kava Bar Zagreb"));
}

TEST_F(DesignerAiFlowTest, DesignItMyselfLeavesTheFlowForTheManualFormAtOnce)
{
    openAi();
    click("ai-design-manually");
    // Leaving must end the AI flow and mark manual design as chosen. With only the first, the step
    // would ask for the choice again.
    EXPECT_EQ(screen_->aiFlow()->stage(), AiStage::none);
    EXPECT_TRUE(screen_->controller().manualDesignChosen());
    EXPECT_NE(find("designer-next"), nullptr);
    // The form itself, not the choice a second time.
    EXPECT_TRUE(waitShown("stamp-count-plus"));
    EXPECT_EQ(shown("design-manually-button"), nullptr);
}

TEST_F(DesignerAiFlowTest, AnAdoptedDesignIsTheOneTheFormEditsAndIsDrawnAsItWasPreviewed)
{
    openAi();
    type("ai-website-field", "example.com");
    ASSERT_TRUE(waitShown("ai-preview-panel"));
    auto* drafted = dynamic_cast<DesignerPassPreview*>(shown("ai-pass-preview"));
    ASSERT_NE(drafted, nullptr);
    // Copied now, because adopting the design leaves the preview panel and the widget may not
    // survive that.
    const auto draftedArt = drafted->depiction()->fallbacks();
    const TemplateDraft ai = *screen_->aiFlow()->previewDraft();
    // A drafted colour equal to the default would let the later comparisons pass even if nothing
    // had been adopted.
    ASSERT_NE(ai.backgroundColor, TemplateDraft().backgroundColor);

    click("ai-use-design");
    ASSERT_TRUE(waitShown("stamp-count-value"));
    EXPECT_EQ(qobject_cast<MerovinText*>(shown("stamp-count-value"))->text(), QString::number(ai.stampCount));
    // Searched inside the side pane, so a preview elsewhere on the screen cannot be mistaken for
    // this one.
    auto* side = find("designer-side-pane")->findChild<PassDepiction*>(QStringLiteral("designer-pass-preview"));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->fallbacks(), draftedArt);

    // The first edit starts from the adopted design, in the draft and in the preview.
    click("stamp-count-minus");
    const TemplateDraft& edited = screen_->controller().draft();
    // Counts from the adopted value and not from the default: a design with 8 stamps must give 7
    // after one press.
    EXPECT_EQ(edited.stampCount, ai.stampCount - 1);
    EXPECT_EQ(edited.backgroundColor, ai.backgroundColor);
    EXPECT_EQ(edited.logo, ai.logo);
    EXPECT_TRUE(edited.aiDesign.has_value());
    // The pointer was taken before the edit, so the pane must update this same preview and not put
    // a new one in its place.
    EXPECT_EQ(side->faceInput(300).draft.backgroundColor, ai.backgroundColor);
}
