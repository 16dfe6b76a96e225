/*
 * Drives the template wizard through its AI pages the way a user would, on top of the demo root
 * fixture and a sandbox seeded from one file. openAiPages() is the way in: it signs in, replaces
 * the social connection with one answered inside the test, and clicks through to the AI source
 * page. The other helpers look widgets up by object name afresh on each call, so they keep working
 * when a page is rebuilt. wizard() and flow() give the state behind the pages.
 */
#pragma once

#include "app/design/widgets/merovin_text_field.h"
#include "app/main/template_wizard_screens.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_branch.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "app/services/integrations/meta_connection_service.h"
#include "demo_root_fixture.h"
#include "platform/http/http_client.h"

#include <QLineEdit>
#include <QUrlQuery>

namespace merovin::test {

// The demo owner's wizard with its AI pages against the sandbox, the social sign-in done by a browser that
// posts the authorise form at once.
class WizardAiFixture : public DemoRootFixture {
protected:
    static void startSandbox(const QStringList& arguments)
    {
        DemoRootFixture::startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json"), arguments);
    }

    TemplateWizardScreen* wizard() const { return root_->window()->findChild<TemplateWizardScreen*>(); }
    QWidget* find(const QString& key) const
    {
        // While one page slides out and the next comes in, both can hold a widget of this name, so
        // hidden and zero-sized ones are passed over.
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
        // A failed ASSERT returns from click() only; the calling test runs on unless it checks for
        // the failure itself.
        ASSERT_TRUE(shown(key)) << key.toStdString();
        QWidget* widget = find(key);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }
    void proceed()
    {
        // The condition never holds, so this simply runs the event loop for 320 ms. Without it,
        // find() could still pick the button of the page that is leaving.
        waitFor([] { return false; }, 320); // the page sliding out goes
        click(QStringLiteral("wizard-continue"));
    }
    QLineEdit* editor(const QString& key)
    {
        // Gives null both when the field is not shown and when the widget of that name is of
        // another type.
        auto* field = qobject_cast<MerovinTextField*>(find(key));
        return field != nullptr ? qobject_cast<QLineEdit*>(field->editorWidget()) : nullptr;
    }
    // Neither pointer is checked here, so call this only once openAiPages() has passed its own
    // checks.
    AiDraftFlow& flow() { return wizard()->aiBranch()->flow(); }

    // Signs in, opens the wizard on page 1 and the AI source page from page 2.
    void openAiPages(const char* subtype, QSize window = {})
    {
        start();
        if (window.isValid()) {
            // The minimum size is lifted first; otherwise a resize to a phone-sized window would
            // stop at the old minimum.
            top_->setMinimumSize(0, 0);
            top_->resize(window);
        }
        ASSERT_TRUE(waitForLocation("/login"));
        signInAsOwner();
        // The location changes are not enough here: the inputs below are built from the context
        // once an authorised client exists.
        ASSERT_TRUE(waitFor([&] { return context_->signIn()->authedHttp().has_value(); }));
        TemplateWizardInputs inputs = templateWizardInputs(*context_, false);
        inputs.ai.meta = std::make_shared<MetaConnectionService>(
            context_->clients, [this](QUrl address, QString) -> QCoro::Task<std::optional<QUrl>> {
                opened_.append(address);
                QUrl form = address;
                // The query is cut from the address and its state goes into the form body: an
                // address ending in "?state=abc" is posted without the query, with the field
                // state=abc.
                form.setQuery(QString());
                const QueryItems fields = {{"state", QUrlQuery(address).queryItemValue("state")}};
                HttpClient browser;
                QCoro::Task<HttpResponse> posting = browser.postForm(form, fields);
                const HttpResponse answer = co_await std::move(posting);
                // Written after the await through the captured `this`, so the fixture has to live
                // until the post is answered.
                authorised_ = answer.status;
                co_return std::nullopt;
            });
        // The task is kept in a member and not awaited; the next step waits for the wizard widget
        // instead.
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

    // A sandbox-only operation with the admin key.
    void admin(const QString& operation, const Json& body)
    {
        HttpClient http;
        const HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const HttpResponse answer = runTask(
            http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/") + operation), body, headers));
        ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    }

    QList<QUrl> opened_;
    // Stays 0 until the authorise form has been answered, then holds its HTTP status.
    int authorised_ = 0;
    std::optional<QCoro::Task<>> open_;
};

} // namespace merovin::test
