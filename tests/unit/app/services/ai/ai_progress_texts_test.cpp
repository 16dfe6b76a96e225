/*
 * Checks the texts shown while a design is generated: the status line for the latest event, the
 * labels of finished stages and the rule for adding a stage to the list. Frames are written as
 * JSON and go through the real parser, so the texts are tested together with the way counts and
 * names are read. The expected strings are the English ones and change with the translations.
 */
#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations.h"
#include "app/models/ai_progress_texts.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using namespace ai_progress;

// Loaded once and kept for the whole run, so the returned reference stays valid for every test.
const AppLocalizations& english()
{
    static const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    return *texts;
}

// For frames known to be progress events: an event of another kind makes std::get throw and ends
// the test.
AiDraftProgress progress(const char* json)
{
    auto event = parseAiDraftFrame(QString::fromUtf8(json));
    return std::get<AiDraftProgress>(*event);
}

TEST(AiProgressTexts, StatusLineOfTheLatestEvent)
{
    struct Case {
        const char* name;
        QStringList stages;
        const char* latest; // none when null
        Variant variant;
        AiDraftSource source;
        QString expected;
    };
    // The designer speaks of a website whatever the source, while the compact variant names the
    // source. A count that is missing or is not a whole number is treated as unknown, so
    // found_assets with "3" as text shows just the name, and an empty name falls back to the
    // general label. Looking mentions artwork from two images on; with 1 or 2.5 it speaks of the
    // page alone. A last stage without a text of its own falls back to the reading line.
    const QList<Case> cases = {
        {"nothing yet, designer", {}, nullptr, Variant::designer, AiDraftSource::facebook, "Reading your website"},
        {"nothing yet, compact", {}, nullptr, Variant::compact, AiDraftSource::facebook, "Reading your Facebook Page"},
        {"found three",
         {"reading_site", "found_assets"},
         R"({"type":"found_assets","name":"Kava","assetCount":3})",
         Variant::designer,
         AiDraftSource::website,
         QStringLiteral(u"Kava — found 3 images to work with.")},
        {"found one",
         {"found_assets"},
         R"({"type":"found_assets","name":"Kava","assetCount":1})",
         Variant::designer,
         AiDraftSource::website,
         QStringLiteral(u"Kava — found 1 image to work with.")},
        {"found none",
         {"found_assets"},
         R"({"type":"found_assets","name":"Kava"})",
         Variant::designer,
         AiDraftSource::website,
         "Kava"},
        {"found, count a text",
         {"found_assets"},
         R"({"type":"found_assets","name":"Kava","assetCount":"3"})",
         Variant::designer,
         AiDraftSource::website,
         "Kava"},
        {"found without a name",
         {"found_assets"},
         R"({"type":"found_assets","name":""})",
         Variant::designer,
         AiDraftSource::website,
         "Found your logo and colours"},
        {"looking at one",
         {"looking"},
         R"({"type":"looking","images":1})",
         Variant::designer,
         AiDraftSource::website,
         QStringLiteral(u"Looking at your page…")},
        {"looking at two",
         {"looking"},
         R"({"type":"looking","images":2})",
         Variant::compact,
         AiDraftSource::website,
         QStringLiteral(u"Looking at your page and artwork…")},
        {"looking, fractional",
         {"looking"},
         R"({"type":"looking","images":2.5})",
         Variant::designer,
         AiDraftSource::website,
         QStringLiteral(u"Looking at your page…")},
        {"uploading",
         {"tool"},
         R"({"type":"tool","name":"upload_file_from_url"})",
         Variant::designer,
         AiDraftSource::website,
         QStringLiteral(u"Uploading your artwork…")},
        {"another tool",
         {"tool"},
         R"({"type":"tool","name":"resize"})",
         Variant::designer,
         AiDraftSource::website,
         "Preparing your images"},
        {"unknown last stage",
         {"designing", "thinking"},
         R"({"type":"thinking"})",
         Variant::compact,
         AiDraftSource::instagram,
         "Reading your Instagram profile"},
        {"designer reads a website",
         {"reading_site"},
         R"({"type":"reading_site"})",
         Variant::designer,
         AiDraftSource::instagram,
         "Reading your website"},
    };
    for (const Case& c : cases) {
        // Without a frame the optional stays empty, which is the state before the first event
        // arrives.
        const std::optional<AiDraftProgress> latest =
            c.latest ? std::optional(progress(c.latest)) : std::optional<AiDraftProgress>();
        EXPECT_EQ(statusLine(english(), c.stages, latest, c.variant, c.source), c.expected) << c.name;
    }
}

TEST(AiProgressTexts, CompletedStagesAndRepeats)
{
    // The last stage is still running, so a list of one has nothing completed.
    EXPECT_TRUE(completedLabels(english(), {"reading_site"}).isEmpty());
    // Of the five stages, designing is last and left out, and mystery has no label. The other
    // three remain in order, and a stage that came up twice is listed twice.
    EXPECT_EQ(completedLabels(english(), {"reading_site", "mystery", "found_assets", "reading_site", "designing"}),
              (QStringList{"Reading your website", "Found your logo and colours", "Reading your website"}));
    QStringList stages;
    // A stage is added unless it equals the last one: A, then A again is ignored, then B, then A
    // once more, since B stands between them.
    for (const char* type : {"A", "A", "B", "A"}) {
        stages = withStage(stages, QString::fromLatin1(type));
    }
    EXPECT_EQ(stages, (QStringList{"A", "B", "A"}));
}

} // namespace
} // namespace merovin
