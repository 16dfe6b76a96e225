#include "app/design/widgets/merovin_text_field.h"
#include "app/main/template_wizard_screens.h"
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_branch.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "app/services/integrations/meta_connection_service.h"
#include "demo_root_fixture.h"
#include "platform/http/http_client.h"

#include <QApplication>
#include <QLineEdit>
#include <QUrlQuery>

namespace merovin::test {
namespace {

// The demo owner's wizard with its AI pages against the sandbox, the social sign-in done by a browser that
// posts the authorise form at once.
class WizardAiFixture : public DemoRootFixture {
protected:
    static void startSandbox(QStringList arguments)
    {
        sandbox_ = new SandboxProcess();
        SandboxProcessOptions options;
        options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
        options.extraArguments = arguments;
        if (!sandbox_->start(options)) {
            ADD_FAILURE() << "the sandbox did not start: " << sandbox_->errorString().toStdString();
        }
    }

    TemplateWizardScreen* wizard() const { return root_->window()->findChild<TemplateWizardScreen*>(); }
    QWidget* find(const QString& key) const
    {
        for (QWidget* widget : root_->window()->findChildren<QWidget*>(key)) {
            if (widget->isVisible() && !widget->rect().isEmpty()) {
                return widget;
            }
        }
        return nullptr;
    }
    bool shown(const QString& key)
    {
        return waitFor([&] { return find(key) != nullptr; });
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
        waitFor([] { return false; }, 320); // the page sliding out goes
        click(QStringLiteral("wizard-continue"));
    }
    QLineEdit* editor(const QString& key)
    {
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        return field != nullptr ? qobject_cast<QLineEdit*>(field->editorWidget()) : nullptr;
    }
    AiDraftFlow& flow() { return wizard()->aiBranch()->flow(); }

    // Signs in, opens the wizard on page 1 and the AI source page from page 2.
    void openAiPages(const char* subtype)
    {
        start();
        ASSERT_TRUE(waitForLocation("/login"));
        signInAsOwner();
        ASSERT_TRUE(waitFor([&] { return context_->signIn()->authedHttp().has_value(); }));
        TemplateWizardInputs inputs = templateWizardInputs(*context_, false);
        inputs.ai.meta = std::make_shared<MetaConnectionService>(
            context_->clients, [this](QUrl address, QString) -> QCoro::Task<std::optional<QUrl>> {
                opened_.append(address);
                QUrl form = address;
                form.setQuery(QString());
                const QueryItems fields = {{"state", QUrlQuery(address).queryItemValue("state")}};
                HttpClient browser;
                QCoro::Task<HttpResponse> posting = browser.postForm(form, fields);
                const HttpResponse answer = co_await std::move(posting);
                authorised_ = answer.status;
                co_return std::nullopt;
            });
        open_.emplace(openTemplateWizardPage(root_, inputs));
        ASSERT_TRUE(waitFor([&] { return wizard() != nullptr; }));
        ASSERT_NE(wizard()->aiBranch(), nullptr);
        click(QStringLiteral("subtype-card-") + QLatin1String(subtype));
        proceed();
        click(QStringLiteral("design-with-ai-button"));
        ASSERT_TRUE(shown(QStringLiteral("ai-source-step")));
        ASSERT_TRUE(waitFor([&] { return !flow().connectionsLoading(); }));
        drainEvents();
    }

    QList<QUrl> opened_;
    int authorised_ = 0;
    std::optional<QCoro::Task<>> open_;
};

class WizardAiFlow : public WizardAiFixture {
protected:
    static void SetUpTestSuite() { startSandbox({QStringLiteral("--ai-frame-delay-ms"), QStringLiteral("0")}); }
};

class WizardAiWithoutSocial : public WizardAiFixture {
protected:
    static void SetUpTestSuite() { startSandbox({QStringLiteral("--meta-providers"), QString()}); }
};

TEST_F(WizardAiFlow, AWebsiteDraftIsAcceptedAndPublishedKeepingTheChosenSubtype)
{
    openAiPages("points");
    // Both providers configured: the field is left without the focus, Instagram comes before Facebook.
    EXPECT_EQ(find(QStringLiteral("ai-social-coming-soon")), nullptr);
    EXPECT_NE(QApplication::focusWidget(), editor(QStringLiteral("ai-website-field")));
    ASSERT_TRUE(shown(QStringLiteral("ai-connect-facebook")));
    EXPECT_LT(find(QStringLiteral("ai-connection-instagram"))->mapToGlobal(QPoint()).y(),
              find(QStringLiteral("ai-connect-facebook"))->mapToGlobal(QPoint()).y());

    const QString preset = wizard()->controller().draft().enrollPresetId;
    QTest::keyClicks(editor(QStringLiteral("ai-website-field")), QStringLiteral("nohost"));
    QTest::keyClick(editor(QStringLiteral("ai-website-field")), Qt::Key_Return);
    ASSERT_TRUE(shown(QStringLiteral("ai-website-error")));
    editor(QStringLiteral("ai-website-field"))->clear();
    QTest::keyClicks(editor(QStringLiteral("ai-website-field")), QStringLiteral("harbour-gym.example"));
    QTest::keyClick(editor(QStringLiteral("ai-website-field")), Qt::Key_Return);
    ASSERT_TRUE(shown(QStringLiteral("ai-preview-step")));
    // The sandbox made a points design because it was asked for one.
    ASSERT_TRUE(flow().result().has_value());
    EXPECT_EQ(flow().result()->pass.value("useStampCollection", true), false);

    click(QStringLiteral("ai-use-design"));
    ASSERT_TRUE(waitFor([&] { return wizard()->controller().index() == WizardController::kDesignPage; }));
    const TemplateDraft& draft = wizard()->controller().draft();
    EXPECT_TRUE(draft.aiDesign.has_value());
    EXPECT_EQ(draft.subtype, LoyaltySubtype::points);
    EXPECT_EQ(draft.enrollPresetId, preset);
    EXPECT_TRUE(draft.name.endsWith(QStringLiteral(" Rewards"))) << draft.name.toStdString();
    ASSERT_TRUE(shown(QStringLiteral("wizard-design-step")));

    proceed(); // links from the design
    proceed();
    click(QStringLiteral("enroll-method-qr"));
    proceed();
    proceed();
    proceed();
    proceed();
    ASSERT_TRUE(waitFor([&] { return wizard() != nullptr && wizard()->publisher().createdRecord().has_value(); }))
        << "not created";
    EXPECT_EQ(wizard()->publisher().status(), WizardCreateStatus::success);
}

TEST_F(WizardAiFlow, FacebookConnectsAPageIsChosenInTheSheetAndDraftsFromIt)
{
    openAiPages("stamps");
    click(QStringLiteral("ai-connect-facebook"));
    // One status check after the sign-in: several pages, so the page choice.
    ASSERT_TRUE(shown(QStringLiteral("ai-page-choice-step")));
    EXPECT_EQ(authorised_, 200);
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_NE(find(QStringLiteral("ai-page-page-demo-kids")), nullptr);
    click(QStringLiteral("ai-back"));

    // The row asks for a page; the sheet lists them and saves the choice without drafting.
    ASSERT_TRUE(shown(QStringLiteral("ai-connection-facebook")));
    auto* row = qobject_cast<CompactConnectionRow*>(find(QStringLiteral("ai-connection-facebook")));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->actionText(), QStringLiteral("Choose a Page"));
    EXPECT_EQ(row->changePageButton(), nullptr);
    QTest::mouseClick(row->surface(), Qt::LeftButton, {}, row->surface()->rect().center());
    ASSERT_TRUE(shown(QStringLiteral("facebook-page-sheet")));
    EXPECT_LE(find(QStringLiteral("facebook-page-sheet"))->height(), root_->window()->height() * 70 / 100);
    click(QStringLiteral("ai-page-page-demo-studio"));
    ASSERT_TRUE(waitFor([&] {
        const std::optional<MetaConnection> facebook = flow().connection(AiDraftSource::facebook);
        return facebook && facebook->accountId == QStringLiteral("page-demo-studio") && !flow().connectionsLoading();
    }));
    EXPECT_EQ(flow().stage(), AiStage::source);

    ASSERT_TRUE(waitFor([&] {
        auto* usable = qobject_cast<CompactConnectionRow*>(find(QStringLiteral("ai-connection-facebook")));
        return usable != nullptr && usable->actionText() == QStringLiteral("Design from this");
    }));
    row = qobject_cast<CompactConnectionRow*>(find(QStringLiteral("ai-connection-facebook")));
    EXPECT_NE(row->changePageButton(), nullptr);
    QTest::mouseClick(row->surface(), Qt::LeftButton, {}, row->surface()->rect().center());
    ASSERT_TRUE(shown(QStringLiteral("ai-preview-step")));
    EXPECT_EQ(flow().lastSource(), AiDraftSource::facebook);
    EXPECT_EQ(flow().result()->profileName, QStringLiteral("Demo Fitness Studio"));
}

TEST_F(WizardAiWithoutSocial, TheComingSoonNoteShowsAndTheFieldTakesTheFocus)
{
    openAiPages("points");
    ASSERT_TRUE(shown(QStringLiteral("ai-social-coming-soon")));
    EXPECT_EQ(find(QStringLiteral("ai-connect-facebook")), nullptr);
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == editor(QStringLiteral("ai-website-field")); }));

    // By hand: back on the design page, which still offers the AI or manual choice.
    click(QStringLiteral("ai-design-manually"));
    ASSERT_TRUE(shown(QStringLiteral("design-with-ai-button")));
    EXPECT_EQ(wizard()->controller().index(), WizardController::kDesignPage);
    EXPECT_FALSE(wizard()->controller().manualDesignChosen());
    EXPECT_EQ(flow().stage(), AiStage::none);
}

} // namespace
} // namespace merovin::test
