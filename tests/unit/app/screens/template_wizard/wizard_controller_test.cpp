/*
 * Drives the wizard's controller without any page: moving between pages, offering creation, taking
 * over localized defaults, sampling the logo's accent and choosing sign-up presets. Tests change
 * state by copying the draft, editing the copy and handing it back through setDraft, then read the
 * result from the controller. Accent sampling is asynchronous, so a fake sampler records each
 * request and holds its answer until the test completes it. Events must be drained after each
 * completion before the result is read.
 */
#include "app/screens/mobile/template_wizard/wizard_controller.h"

#include "platform/async/completion.h"
#include "tests/support/event_pump.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Logo addresses whose accent answers the test gives later, in any order.
struct AccentSamples {
    // Keyed by logo address, so a test can complete the answers in a different order from the
    // requests.
    std::map<QString, Completion<std::optional<QColor>>> pending;
    std::vector<QString> asked;

    WizardControllerInputs inputs(bool intro = true)
    {
        WizardControllerInputs given;
        given.showIntro = intro;
        // The callback captures this, so the samples must outlive the controller. The tests
        // declare them first for that reason, as locals are destroyed in reverse order.
        given.sampleAccent = [this](QString url) -> QCoro::Task<std::optional<QColor>> {
            asked.push_back(url);
            // Indexing creates the entry on the first request. The coroutine waits on its own
            // copy, and completing the entry in the map wakes that copy.
            Completion<std::optional<QColor>> answer = pending[url];
            std::optional<QColor> accent = co_await answer.wait();
            co_return accent;
        };
        return given;
    }
};

TemplateDraft withLogo(TemplateDraft draft, const QString& url)
{
    // The file id and the address both change with the url, so two calls with different urls give
    // two distinct logos.
    draft.logo = WizardImage{std::nullopt, QStringLiteral("file-") + url, url};
    return draft;
}

} // namespace

TEST(WizardNavigation, WithTheIntroBackFromTheTypePageReturnsToIt)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs(true));
    EXPECT_EQ(wizard.index(), 0);
    wizard.next();
    EXPECT_EQ(wizard.index(), 1);
    EXPECT_EQ(wizard.back(), WizardBack::previousPage);
    EXPECT_EQ(wizard.index(), 0);
    // On the first page back only reports close and leaves the index alone; closing is up to the
    // caller.
    EXPECT_EQ(wizard.back(), WizardBack::close);
    EXPECT_EQ(wizard.index(), 0);
}

TEST(WizardNavigation, WithoutTheIntroTheFirstPageIsTheTypePageAndBackCloses)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs(false));
    // Without the intro the numbering does not shift: the type page keeps index 1 and page 0 is
    // simply out of reach.
    EXPECT_EQ(wizard.index(), 1);
    EXPECT_EQ(wizard.back(), WizardBack::close);
    wizard.goTo(0);
    EXPECT_EQ(wizard.index(), 1) << "page 0 is never shown without the intro";
}

TEST(WizardNavigation, TheMethodSkipGoesToTheLocationPageAndKeepsTheMethod)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs(false));
    wizard.goTo(WizardController::kMethodPage);
    wizard.skipEnrollMethod();
    // Skipping must not choose a method on the user's behalf, so the draft's method is still empty
    // afterwards.
    EXPECT_EQ(wizard.index(), 6);
    EXPECT_FALSE(wizard.draft().enrollMethod);
}

TEST(WizardNavigation, TheDesignChoiceHidesContinueUntilManualOrAi)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs(false));
    EXPECT_TRUE(wizard.isDesignChoice(WizardController::kDesignPage));
    EXPECT_FALSE(wizard.isDesignChoice(3));
    wizard.chooseManualDesign();
    EXPECT_FALSE(wizard.isDesignChoice(WizardController::kDesignPage));

    WizardController ai(samples.inputs(false));
    TemplateDraft draft = ai.draft();
    // An empty object is enough: the design choice asks whether an AI design is present, not what
    // it holds.
    draft.aiDesign = Json::object();
    ai.setDraft(draft);
    EXPECT_FALSE(ai.isDesignChoice(WizardController::kDesignPage));
}

TEST(WizardNavigation, CreateIsOfferedOnTheLastPageOnlyWithANonBlankName)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs(false));
    QSignalSpy create(&wizard, &WizardController::createRequested);
    wizard.goTo(WizardController::kLastPage);
    for (const char* name : {"", "   "}) {
        TemplateDraft draft = wizard.draft();
        draft.name = QString::fromUtf8(name);
        wizard.setDraft(draft);
        EXPECT_FALSE(wizard.continueEnabled(WizardController::kLastPage)) << name;
        // The controller has to hold back by itself here: next() on a blank name must not emit
        // createRequested, even though the button state was already checked above.
        wizard.next();
    }
    EXPECT_EQ(create.count(), 0);
    TemplateDraft named = wizard.draft();
    named.name = QStringLiteral(" Gold ");
    wizard.setDraft(named);
    wizard.next();
    EXPECT_EQ(create.count(), 1);
    // Creating does not move past the last page; the index stays while the request is handled
    // elsewhere.
    EXPECT_EQ(wizard.index(), WizardController::kLastPage);
}

TEST(WizardDefaults, TheCatalogueRelabelsUntouchedFieldsOnceAndKeepsChangedOnes)
{
    const PassRowLabels rows{QStringLiteral("Mitglied"), QStringLiteral("Punkte"), QStringLiteral("Stempel")};
    const std::vector<EnrollFieldSpec> german{{EnrollFieldType::name, QStringLiteral("Vollständiger Name"), true, true},
                                              {EnrollFieldType::email, QStringLiteral("E-Mail"), true, false},
                                              {EnrollFieldType::tel, QStringLiteral("Telefonnummer"), false, false}};
    AccentSamples samples;

    WizardController untouched(samples.inputs());
    TemplateDraft optional = untouched.draft();
    optional.enroll.fields[1].required = false; // flags are not compared
    untouched.setDraft(optional);
    // Fields count as untouched although one required flag was changed, and the German list then
    // replaces them whole, so that changed flag goes back to the catalogue's value.
    untouched.applyLocalizedDefaults(rows, german);
    EXPECT_EQ(untouched.draft().rowLabels, rows);
    EXPECT_EQ(untouched.draft().enroll.fields, german);
    // A second catalogue must change nothing, or switching language later would overwrite labels
    // the draft already holds.
    untouched.applyLocalizedDefaults(PassRowLabels{}, EnrollConfig::defaults().fields);
    EXPECT_EQ(untouched.draft().rowLabels, rows) << "only the first catalogue counts";

    WizardController touched(samples.inputs());
    TemplateDraft edited = touched.draft();
    // Toggling a field changes the list itself, unlike a flag, so the fields now count as edited.
    edited.enroll = edited.enroll.toggleField(EnrollFieldType::bday, QStringLiteral("Birthday"));
    touched.setDraft(edited);
    EXPECT_FALSE(touched.enrollFieldsUntouched());
    touched.applyLocalizedDefaults(rows, german);
    // Row labels and sign-up fields are judged separately: the labels are still relabelled while
    // the edited fields stay.
    EXPECT_EQ(touched.draft().rowLabels, rows);
    EXPECT_EQ(touched.draft().enroll.fields, edited.enroll.fields);
}

TEST(WizardAccent, ALogoIsSampledOnceAndOnlyTheNewestSampleIsApplied)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs(false));
    wizard.goTo(WizardController::kMethodPage);
    EXPECT_TRUE(samples.asked.empty()) << "no logo, no sampling";

    wizard.setDraft(withLogo(wizard.draft(), QStringLiteral("https://img.test/a.png")));
    // Three page changes with the same logo must lead to one request, even though its answer is
    // still open.
    wizard.goTo(WizardController::kMethodPage);
    wizard.goTo(WizardController::kSignUpPage);
    wizard.goTo(3);
    ASSERT_EQ(samples.asked.size(), 1u);

    wizard.setDraft(withLogo(wizard.draft(), QStringLiteral("https://img.test/b.png")));
    wizard.goTo(WizardController::kSignUpPage);
    ASSERT_EQ(samples.asked.size(), 2u);

    // The newer logo b is answered first and the older a afterwards. The late answer for a must be
    // dropped, or the accent would belong to a logo the draft no longer has.
    samples.pending[QStringLiteral("https://img.test/b.png")].complete(QColor(0x11, 0x22, 0x33));
    test::drainEvents();
    samples.pending[QStringLiteral("https://img.test/a.png")].complete(QColor(0xAA, 0x00, 0x00));
    test::drainEvents();
    EXPECT_EQ(wizard.logoAccent(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(wizard.brandAccent(), QColor(0x11, 0x22, 0x33));
}

TEST(WizardPresets, YoursComesFirstAndAnUnknownIdFallsBackToIt)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs());
    TemplateDraft draft = wizard.draft();
    draft.backgroundColor = QStringLiteral("#fff"); // unreadable: the dark fallback
    draft.enrollPresetId = QStringLiteral("neon");
    wizard.setDraft(draft);
    EXPECT_EQ(wizard.passBackground(), QColor(0x14, 0x1A, 0x21));
    const std::vector<EnrollPreset> presets = wizard.enrollPresets(QStringLiteral("Your brand"));
    ASSERT_EQ(presets.size(), 4u);
    EXPECT_EQ(presets[0].id, QStringLiteral("yours"));
    // The first preset is built from the resolved background, so it carries the fallback colour
    // and not the unreadable "#fff" of the draft.
    EXPECT_EQ(presets[0].backgroundColor, QStringLiteral("#141A21"));
    // The unknown id "neon" stays in the draft; only the lookup falls back to the first preset.
    EXPECT_EQ(wizard.chosenEnrollPreset(QStringLiteral("Your brand")).id, QStringLiteral("yours"));
    draft.enrollPresetId = QStringLiteral("dark");
    wizard.setDraft(draft);
    EXPECT_EQ(wizard.chosenEnrollPreset(QStringLiteral("Your brand")).id, QStringLiteral("dark"));
}

TEST(WizardPresets, AnAiLabelColourIsTheBrandAccentWhenItIsAColour)
{
    AccentSamples samples;
    WizardController wizard(samples.inputs());
    TemplateDraft draft = wizard.draft();
    draft.aiDesign = Json{{"labelColor", "#00897B"}};
    wizard.setDraft(draft);
    EXPECT_EQ(wizard.brandAccent(), QColor(0x00, 0x89, 0x7B));
    // The three-digit form is not read as a colour, and with no logo sampled there is nothing else
    // to fall back on, so the accent is empty.
    draft.aiDesign = Json{{"labelColor", "#fff"}};
    wizard.setDraft(draft);
    EXPECT_FALSE(wizard.brandAccent());
}
