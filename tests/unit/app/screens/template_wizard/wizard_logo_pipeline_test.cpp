/*
 * Follows a logo from the pick to its finished form: upload, measuring, and the recolouring that
 * makes it readable on the pass background. A real wizard controller holds the draft, the design
 * controller works on it, and fake services keep every upload and treatment open until the test
 * completes it. Completing them out of order shows that only the newest answer reaches the draft
 * and that busy ends when it should. The last two tests check the width rule and the choice of
 * treatment directly, without controllers.
 */
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_design_controller.h"

#include "app/models/upload_rules.h"
#include "app/utils/logo_fit_request.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "tests/support/event_pump.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

LogoForms cleanForms(const QString& id, const QString& role = QStringLiteral("original"))
{
    LogoForms forms;
    forms.role = role;
    forms.status = QStringLiteral("clean");
    forms.original = LogoFile{id, QStringLiteral("https://files.test/") + id};
    forms.transparent = LogoFile{id + QStringLiteral("-t"), QStringLiteral("https://files.test/t")};
    // Dark monochrome ink: unreadable on a dark background, so a one-colour form is recommended.
    forms.ink = LogoInk{std::vector<int>(32, 0), true};
    // All ink falls into the first, darkest of the 32 bins. The recommendation is worked out from
    // this histogram, so moving the count to another bin would change the treatments the tests
    // expect.
    forms.ink->lumHist[0] = 100;
    return forms;
}

// Every call of the design page answered by the test, in any order.
struct FakeFiles {
    // Entries are in order of request, so index 0 is the oldest call. A test must check the size
    // before it indexes.
    std::vector<Completion<TemplateFile>> uploads;
    std::vector<std::pair<std::optional<QString>, QString>> treatmentsAsked;
    std::vector<Completion<TemplateFile>> treatments;
    // 400 by 100 is four times as wide as high, well above 1.2, so a measured logo counts as wide
    // unless a test changes this.
    std::optional<QSize> size = QSize(400, 100);

    WizardDesignServices services()
    {
        WizardDesignServices given;
        given.upload = [this](QByteArray, QString, std::optional<QString>) -> QCoro::Task<TemplateFile> {
            uploads.emplace_back();
            // A copy, not a reference: a second upload may grow the vector and move its elements
            // while this coroutine is still waiting.
            Completion<TemplateFile> answer = uploads.back();
            TemplateFile file = co_await answer.wait();
            co_return file;
        };
        given.logoForm = [this](QString, std::optional<QString> color, QString role) -> QCoro::Task<TemplateFile> {
            // Colour and role are noted before the wait, so a test can read what was asked while
            // the answer is still open.
            treatmentsAsked.emplace_back(color, role);
            treatments.emplace_back();
            Completion<TemplateFile> answer = treatments.back();
            TemplateFile file = co_await answer.wait();
            co_return file;
        };
        given.measure = [this](PassImageSource) -> QCoro::Task<std::optional<QSize>> { co_return size; };
        given.failureText = [](const std::exception&) { return QStringLiteral("Couldn't upload the image."); };
        return given;
    }
};

struct Pipeline {
    WizardController wizard{WizardControllerInputs{false, std::nullopt, {}}};
    FakeFiles files;
    // Built after the wizard and the files because it keeps using both; the services capture the
    // address of files, so it must also be destroyed before them.
    WizardDesignController design{wizard, files.services()};

    void pick(const QString& name)
    {
        // The task is kept rather than dropped, so a test can ask whether this particular pick has
        // ended.
        startedTasks.push_back(design.pickLogo(QByteArray("png-bytes"), name));
        test::drainEvents();
    }
    std::vector<QCoro::Task<>> startedTasks;
};

} // namespace

TEST(WizardLogoPipeline, ALogoUploadIsMeasuredAndTurnedOneColourOnTheDarkBackground)
{
    Pipeline pipeline;
    TemplateDraft dark = pipeline.wizard.draft();
    // Set before the pick, because the dark ink is judged against this background once the upload
    // answers.
    dark.backgroundColor = QStringLiteral("#141a21");
    pipeline.wizard.setDraft(dark);
    pipeline.pick(QStringLiteral("logo.png"));
    EXPECT_TRUE(pipeline.design.uploading());
    ASSERT_EQ(pipeline.files.uploads.size(), 1u);
    pipeline.files.uploads[0].complete(
        TemplateFile{QStringLiteral("L1"), cleanForms(QStringLiteral("L1")), QStringLiteral("https://files.test/L1")});
    test::drainEvents();
    EXPECT_TRUE(pipeline.wizard.draft().logoIsWide);
    ASSERT_EQ(pipeline.files.treatmentsAsked.size(), 1u);
    EXPECT_EQ(pipeline.files.treatmentsAsked[0].second, QStringLiteral("onecolor"));
    EXPECT_EQ(pipeline.files.treatmentsAsked[0].first, QStringLiteral("#FFFFFF"));
    // The upload is over but the recolouring is not, so the controller is still at work in its
    // second stage.
    EXPECT_TRUE(pipeline.design.applying());
    pipeline.files.treatments[0].complete(TemplateFile{QStringLiteral("L1-one"), std::nullopt, QStringLiteral("u")});
    test::drainEvents();
    const TemplateDraft& draft = pipeline.wizard.draft();
    // The file is the treated one. Its answer has no logo forms, so role and colour in the draft
    // must come from the request, while the forms of the upload are kept.
    EXPECT_EQ(draft.logo->fileId, QStringLiteral("L1-one"));
    EXPECT_EQ(draft.logoForms->role, QStringLiteral("onecolor"));
    EXPECT_EQ(draft.logoForms->color, QStringLiteral("#FFFFFF"));
    // The form was chosen automatically. Only a user's choice may pin it, or later background
    // changes could no longer pick another form.
    EXPECT_FALSE(draft.logoPinned);
    EXPECT_FALSE(pipeline.design.busy());
}

TEST(WizardLogoPipeline, ANewerUploadEndsTheOlderOnesWaitAndItsLateAnswerIsDropped)
{
    Pipeline pipeline;
    pipeline.pick(QStringLiteral("first.png"));
    pipeline.pick(QStringLiteral("second.png"));
    ASSERT_EQ(pipeline.files.uploads.size(), 2u);
    // No upload has been answered yet, so the first task can only be ready because the second pick
    // ended its wait.
    EXPECT_TRUE(pipeline.startedTasks[0].isReady()) << "the first pick ended at its wait";
    pipeline.files.uploads[1].complete(TemplateFile{QStringLiteral("NEW"), std::nullopt, QStringLiteral("n")});
    test::drainEvents();
    EXPECT_FALSE(pipeline.design.busy()) << "busy counts only the upload still under way";
    // The older answer arrives after the newer one was applied, and must neither replace the logo
    // nor make the controller busy again.
    pipeline.files.uploads[0].complete(TemplateFile{QStringLiteral("OLD"), std::nullopt, QStringLiteral("o")});
    test::drainEvents();
    EXPECT_EQ(pipeline.wizard.draft().logo->fileId, QStringLiteral("NEW"));
    EXPECT_FALSE(pipeline.design.busy());
}

TEST(WizardLogoPipeline, OnlyTheNewestTreatmentIsAppliedAndTapsWaitMeanwhile)
{
    Pipeline pipeline;
    TemplateDraft draft = pipeline.wizard.draft();
    draft.logo = WizardImage{std::nullopt, QStringLiteral("L1"), QStringLiteral("u")};
    draft.logoForms = cleanForms(QStringLiteral("L1"));
    // Pinned to one colour, so a new background may change the ink but not the form.
    draft.logoPinned = true;
    draft.logoForms->role = QStringLiteral("onecolor");
    draft.logoForms->color = QStringLiteral("#E6965A");
    draft.backgroundColor = QStringLiteral("#141a21");
    pipeline.wizard.setDraft(draft);

    pipeline.design.chooseColor(QStringLiteral("#ffffff")); // white ink is now unreadable: #111111
    pipeline.design.chooseColor(QStringLiteral("#141a21")); // back to white ink
    test::drainEvents();
    // Each colour change asks at once, without waiting for the treatment before it, so both
    // requests are open together.
    ASSERT_EQ(pipeline.files.treatments.size(), 2u);
    EXPECT_EQ(pipeline.files.treatmentsAsked[0].first, QStringLiteral("#111111"));
    EXPECT_EQ(pipeline.files.treatmentsAsked[1].first, QStringLiteral("#FFFFFF"));
    pipeline.design.chooseLogoForm(QStringLiteral("original"));
    EXPECT_EQ(pipeline.files.treatments.size(), 2u) << "a tap while busy is ignored";

    // The second request is answered first. The black logo that follows was made for the white
    // background and would be unreadable on the dark one now set.
    pipeline.files.treatments[1].complete(TemplateFile{QStringLiteral("white"), std::nullopt, QStringLiteral("w")});
    test::drainEvents();
    pipeline.files.treatments[0].complete(TemplateFile{QStringLiteral("black"), std::nullopt, QStringLiteral("b")});
    test::drainEvents();
    EXPECT_EQ(pipeline.wizard.draft().logo->fileId, QStringLiteral("white"));
    EXPECT_EQ(pipeline.wizard.draft().logoForms->color, QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(pipeline.wizard.draft().logoPinned);

    // Back and forth while the answer for white is on its way: the logo already suits the dark background.
    pipeline.design.chooseColor(QStringLiteral("#ffffff"));
    pipeline.design.chooseColor(QStringLiteral("#141a21"));
    test::drainEvents();
    // Only the change to white asks for a treatment. Going back needs none since the white logo is
    // still in the draft, but it must cancel the open request, so the black answer below is
    // dropped.
    ASSERT_EQ(pipeline.files.treatments.size(), 3u);
    pipeline.files.treatments[2].complete(TemplateFile{QStringLiteral("black"), std::nullopt, QStringLiteral("b")});
    test::drainEvents();
    EXPECT_EQ(pipeline.wizard.draft().logo->fileId, QStringLiteral("white"));
    EXPECT_FALSE(pipeline.design.busy());
}

TEST(WizardLogoPipeline, AnUploadWhoseCallerGoesMidwayNoLongerCountsAsBusy)
{
    Pipeline pipeline;
    QSignalSpy busyChanged(&pipeline.design, &WizardDesignController::busyChanged);
    // The image chooser sheet awaits the upload in its own scope and may be closed while the file is sent.
    auto sheet = std::make_unique<TaskScope>(QStringLiteral("ImageChooserSheet"));
    sheet->start([&pipeline] {
        return pipeline.design.upload(QStringLiteral("banner"), QByteArray("png-bytes"), QStringLiteral("b.png"));
    });
    test::drainEvents();
    ASSERT_TRUE(pipeline.design.uploading());
    // Destroying the scope ends the waiting upload in the middle. The count of running uploads has
    // to go down on this path too, not only when an answer or an error arrives.
    sheet.reset();
    test::drainEvents();
    EXPECT_FALSE(pipeline.design.busy()) << "the page that stays is not left waiting";
    // One signal for the start and one for the end are the least; more are allowed, so the test
    // does not depend on how often the state is announced.
    EXPECT_GE(busyChanged.count(), 2) << "the page is told the upload no longer runs";
    ASSERT_EQ(pipeline.files.uploads.size(), 1u);
    // The answer now has nobody waiting for it, and completing it must not bring the busy state
    // back.
    pipeline.files.uploads[0].complete(TemplateFile{QStringLiteral("B1"), std::nullopt, QStringLiteral("b")});
    test::drainEvents();
    EXPECT_FALSE(pipeline.design.busy());
}

TEST(WizardLogoPipeline, AFileOverTheLimitIsRefusedWithTheUploadText)
{
    Pipeline pipeline;
    QSignalSpy failed(&pipeline.design, &WizardDesignController::failed);
    // One byte over the limit is enough. The pick goes through pickLogo directly, and no upload
    // may be asked for, since the refusal happens before any bytes are sent.
    pipeline.startedTasks.push_back(
        pipeline.design.pickLogo(QByteArray(kMaxTemplateUploadBytes + 1, 'x'), QStringLiteral("huge.png")));
    test::drainEvents();
    EXPECT_TRUE(pipeline.files.uploads.empty());
    ASSERT_EQ(failed.count(), 1);
    // The text comes from failureText of the fake services, so a refusal takes the same route to
    // the user as a failed upload.
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("Couldn't upload the image."));
    EXPECT_EQ(failed[0][1].toInt(), WizardDesignController::kUploadNoticeMs);
}

TEST(LogoShape, WideMeansMoreThanOnePointTwoTimesTheHeight)
{
    const struct {
        std::optional<QSize> size;
        // An unknown size counts as wide, while a known size with no height does not.
        bool wide;
    } cases[] = {{QSize(240, 200), false}, {QSize(241, 200), true}, {QSize(10, 0), false}, {std::nullopt, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(logoIsWideFor(c.size), c.wide) << (c.size ? c.size->width() : -1);
    }
}

TEST(LogoFitRequest, PinnedLogosAreOnlyRecolouredAndOthersFollowTheRecommendation)
{
    LogoForms onecolor = cleanForms(QStringLiteral("L"), QStringLiteral("onecolor"));
    // Written in lower case on purpose of the comparison: the requests use "#FFFFFF", yet the rows
    // with the dark background expect no new request.
    onecolor.color = QStringLiteral("#ffffff");
    const LogoForms original = cleanForms(QStringLiteral("L"));
    // Pinned logos keep their form: one-colour white on white is asked for again in #111111, and a
    // pinned original is left alone even where it is unreadable. Unpinned ones follow the
    // background: the dark original becomes white one-colour on #141a21 and transparent, without a
    // colour, on white. No request means there are no forms or the logo already fits.
    const struct {
        std::optional<LogoForms> forms;
        bool pinned;
        QString background;
        std::optional<LogoFormRequest> request;
    } cases[] = {
        {std::nullopt, false, QStringLiteral("#141a21"), std::nullopt},
        {onecolor, true, QStringLiteral("#141a21"), std::nullopt},
        {onecolor, true, QStringLiteral("#ffffff"), LogoFormRequest{QStringLiteral("onecolor"), true, "#111111"}},
        {original, true, QStringLiteral("#141a21"), std::nullopt},
        {original, false, QStringLiteral("#141a21"), LogoFormRequest{QStringLiteral("onecolor"), false, "#FFFFFF"}},
        {original, false, QStringLiteral("#ffffff"), LogoFormRequest{QStringLiteral("transparent"), false, {}}},
        {onecolor, false, QStringLiteral("#141a21"), std::nullopt},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(logoFitRequest(c.forms, c.pinned, c.background), c.request) << "row " << row;
        ++row;
    }
}
