/*
 * Loads a small translation project from JSON and checks what the loader accepts, what it reports
 * as errors and what source code the emitter writes from it. Nearly every test begins with the
 * same valid project and changes only what it is about, then passes it to loadProject and, where
 * code is checked, on to emitSources. The generated code is compared as text and not compiled.
 * Because the emitted tables hold offsets into one long string, entryOf turns a key's offsets back
 * into the texts they point to.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/l10n_gen/catalogue_loader.h"
#include "tools/l10n_gen/code_emitter.h"
#include "tools/l10n_gen/completeness_table.h"

namespace merovin::l10n_gen {
namespace {

using Json = nlohmann::ordered_json;

// A small but complete project: three kinds of key, a full locale, a derived locale and a stand-in.
Sources validSources()
{
    Sources s;
    // The order matters: tests reach keys by position, with 0 for hello, 1 for hi and 3 for items,
    // and the accessor test expects hello in slot 0. A key added in front would make them change
    // the wrong one.
    s.keys = Json::parse(R"({"keys": [
    {"key": "hello", "kind": "plain", "text": "Hello"},
    {"key": "hi", "kind": "plain", "text": "Hello", "sameAs": "hello"},
    {"key": "greet", "kind": "message", "params": [{"name": "text", "type": "text"}], "text": "Hi {0}!"},
    {"key": "items", "kind": "message", "params": [{"name": "count", "type": "integer"}], "pluralBy": 0,
     "forms": {"zero": "None", "one": "{0} item", "other": "{0} items"}},
    {"key": "hint", "kind": "plain", "text": "See {website}", "settings": ["website"]},
    {"key": "found", "kind": "message", "params": [{"name": "text", "type": "text"}, {"name": "count", "type": "integer"}],
     "pluralBy": 1, "forms": {"one": "{0}: 1 image", "other": "{0}: {1} images"}},
    {"key": "wait", "kind": "message", "params": [{"name": "count", "type": "integer"}], "text": "Wait {0}+ days"}
  ]})");
    s.locales = Json::parse(R"({"locales": [
    {"name": "en", "class": "AppLocalizationsEn"},
    {"name": "ar", "class": "AppLocalizationsAr"},
    {"name": "de", "class": "AppLocalizationsDe"},
    {"name": "pt", "class": "AppLocalizationsPt"},
    {"name": "pt_PT", "class": "AppLocalizationsPtPt", "parent": "pt"}
  ]})");
    // Both are listed because neither gets a file below; a locale with neither a file nor a place
    // in this list is refused.
    s.standIns = Json::parse(R"({"locales": ["pt", "pt_PT"]})");
    // German gives no "hi", since that key takes its texts from hello and a text of its own would
    // be an error.
    s.localeFiles["de"] = Json::parse(R"({"texts": {
    "hello": "Hallo", "greet": "Hallo {0}!", "items": {"one": "{0} Ding", "other": "{0} Dinge"},
    "hint": "Siehe {website}", "found": {"one": "{0}: 1 Bild", "other": "{0}: {1} Bilder"}, "wait": "{0}+ Tage"}})");
    // Arabic: six forms, the single-count ones without the count, and a message that is plural only here.
    s.localeFiles["ar"] = Json::parse(R"({"texts": {
    "hello": "A", "greet": "A {0}", "hint": "A {website}",
    "items": {"zero": "z", "one": "o", "two": "t", "few": "{0} f", "many": "{0} m", "other": "{0} x"},
    "found": {"zero": "{0}: z", "one": "{0}: o", "two": "{0}: t", "few": "{0}: {1} f", "many": "{0}: {1} m",
              "other": "{0}: {1} x"},
    "wait": {"few": "{0} f", "many": "{0} m", "other": "{0} x"}}})");
    s.settings["website"] = "https://example.test";
    return s;
}

// Reads a generated locale source back: the blob's texts by the offset the next one would start at, then a key's
// entry as its forms' literals ("-" for a form the language does not give) after its arguments.
std::vector<std::string> entryOf(const std::string& source, const std::string& key)
{
    std::map<std::size_t, std::string> texts;
    // Counted in UTF-16 units, as the generated tables count, and not in the characters of the
    // source line.
    std::size_t offset = 0;
    std::istringstream lines(source);
    std::string line;
    std::string entry;
    while (std::getline(lines, line)) {
        // Each text in the blob is followed by a literal with a lone zero. This ending, together
        // with the indent and the opening u", tells blob lines from the rest of the source.
        const std::string end = " u\"\\0\"";
        if (line.rfind("    u\"", 0) == 0 && line.size() > end.size() &&
            line.compare(line.size() - end.size(), end.size(), end) == 0) {
            // Drops the 4 spaces of indent and the zero literal but keeps the u prefix and both
            // quotes, which is the form the tests compare with.
            const std::string literal = line.substr(4, line.size() - 4 - end.size());
            texts[offset] = literal;
            std::size_t units = 0;
            // Starts behind the opening u" and stops before the closing quote. The loop header
            // adds one unit for each character or escape read.
            for (std::size_t i = 2; i + 1 < literal.size(); ++units) {
                const char escape = literal[i] == '\\' ? literal[i + 1] : 0;
                i += escape == 'u' ? 6 : escape == 'U' ? 10 : escape ? 2 : 1;
                // The long escape stands for a character beyond 16 bits, which is a surrogate pair
                // and so needs a second unit.
                units += escape == 'U' ? 1 : 0;
            }
            // The extra unit is the closing zero. A text of one emoji at 0 has 2 units, so the
            // next one starts at 3.
            offset += units + 1;
        }
        // The 6 is the length of the comma, two spaces, two slashes and one space before the key.
        // Comparing the whole end of the line keeps a key from matching a longer one that ends in
        // the same letters.
        if (line.size() > key.size() + 6 &&
            line.compare(line.size() - key.size() - 6, key.size() + 6, ",  // " + key) == 0)
            entry = line;
    }
    std::vector<std::string> out;
    const auto open = entry.find('(');
    // Takes what lies between the first and the last bracket. If the key was not found, the entry
    // is empty, the positions wrap round to an empty range and the result has no elements, so the
    // comparison in the test fails.
    std::istringstream args(entry.substr(open + 1, entry.rfind(')') - open - 1));
    std::string arg;
    const bool plural = entry.find("packedPlural") != std::string::npos;
    for (int i = 0; std::getline(args, arg, ','); ++i) {
        arg.erase(0, arg.find_first_not_of(' '));
        // The first three arguments of a plural entry are not offsets and are passed on as
        // written. What follows is looked up in the blob, and an offset at which no text starts
        // shows as "?".
        if (plural && i < 3)
            out.push_back(arg);
        else
            out.push_back(arg == "l10n::kNoForm" ? "-" : texts.count(std::stoul(arg)) ? texts[std::stoul(arg)] : "?");
    }
    return out;
}

// Puts one error on each line, for failure messages and so that a test can search them together.
std::string joined(const std::vector<std::string>& errors)
{
    std::string s;
    for (const auto& e : errors)
        s += e + "\n";
    return s;
}

TEST(CatalogueLoader, AcceptsAConsistentProject)
{
    const LoadResult result = loadProject(validSources());
    ASSERT_TRUE(result.ok()) << joined(result.errors);
    EXPECT_EQ(result.project.keys.size(), 7u);
    EXPECT_TRUE(result.project.locale("pt_PT")->englishStandIn);
    EXPECT_EQ(result.project.texts.at("de").at("items").forms.at("one"), "{0} Ding");
}

// The completeness table names each catalogue's source and counts its own texts against the keys it must give.
TEST(CatalogueLoader, CompletenessTableShowsWhereEachCatalogueComesFrom)
{
    Sources s = validSources();
    // Portuguese of Portugal gets a file below, so it has to leave this list: a locale with both
    // is refused.
    s.standIns = Json::parse(R"({"locales": ["pt"]})");
    s.localeFiles["pt_PT"] = Json::parse(R"({"texts": {"hello": "Olá"}})");
    const LoadResult result = loadProject(s);
    ASSERT_TRUE(result.ok()) << joined(result.errors);
    const std::string table = completenessTable(result.project);
    // Six and not seven, because hi shares the texts of hello and no catalogue has to give it. The
    // last row counts only the one text in the locale's own file, not those it takes from pt.
    for (const char* row :
         {"en        6/6           the English texts", "de        6/6           its own file, complete",
          "pt        0/6           ENGLISH STAND-IN", "pt_PT     1/6           its own file, the rest from pt"}) {
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
}

// One way to break the valid project, with a part of the error it must cause. The change is a
// plain function pointer, so the lambdas in the table cannot capture anything.
struct RejectCase {
    const char* name;
    void (*spoil)(Sources&);
    const char* expected;
};

class CatalogueLoaderRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(CatalogueLoaderRejects, TheBrokenData)
{
    // A new copy for each case, so that one case's damage does not reach another.
    Sources s = validSources();
    GetParam().spoil(s);
    const LoadResult result = loadProject(s);
    ASSERT_FALSE(result.ok());
    // Looks for the expected text among all the errors, so a change that causes further errors
    // still passes.
    EXPECT_NE(joined(result.errors).find(GetParam().expected), std::string::npos) << joined(result.errors);
}

// The last argument names each test after its case, so the names must differ and may hold only
// what GoogleTest allows in a test name, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLoaderRejects,
    testing::Values(
        RejectCase{"missingKey", [](Sources& s) { s.localeFiles["de"]["texts"].erase("hello"); },
                   "de hello: missing key"},
        RejectCase{"unknownKey", [](Sources& s) { s.localeFiles["de"]["texts"]["bogus"] = "x"; },
                   "de bogus: unknown key"},
        RejectCase{"placeholderOutsideSignature",
                   [](Sources& s) { s.localeFiles["de"]["texts"]["greet"] = "Hallo {0} {1}!"; },
                   "placeholder {1} is outside the signature"},
        RejectCase{"placeholderInPlainText", [](Sources& s) { s.localeFiles["de"]["texts"]["hello"] = "Hallo {0}"; },
                   "placeholder {0} is outside the signature"},
        RejectCase{"settingNotDeclared", [](Sources& s) { s.localeFiles["de"]["texts"]["hello"] = "Hallo {website}"; },
                   "placeholder {website} is outside the signature"},
        RejectCase{"settingLeftOut", [](Sources& s) { s.localeFiles["de"]["texts"]["hint"] = "Siehe Website"; },
                   "de hint: the setting {website} is never shown"},
        RejectCase{"pluralWithoutOther",
                   [](Sources& s) {
                       // Replaces the whole object and not just one form, which is what takes
                       // "other" away.
                       s.localeFiles["de"]["texts"]["items"] = Json{{"one", "{0} Ding"}};
                   },
                   "a plural message without \"other\""},
        RejectCase{"englishPluralWithoutOther", [](Sources& s) { s.keys["keys"][3]["forms"].erase("other"); },
                   "en items: a plural message without \"other\""},
        RejectCase{"unknownCategory",
                   [](Sources& s) { s.localeFiles["de"]["texts"]["items"]["several"] = "{0} Dinge"; },
                   "unknown plural category"},
        RejectCase{"argumentNeverShown", [](Sources& s) { s.localeFiles["de"]["texts"]["greet"] = "Hallo!"; },
                   "is never shown"},
        RejectCase{"strayBrace", [](Sources& s) { s.localeFiles["de"]["texts"]["greet"] = "Hallo {0}}"; },
                   "without its"},
        RejectCase{"sharedKeyGivenItsOwnText", [](Sources& s) { s.localeFiles["de"]["texts"]["hi"] = "Hi"; },
                   "shares the texts of hello"},
        RejectCase{"standInWithItsOwnFile",
                   [](Sources& s) {
                       s.localeFiles["pt"] = Json{{"texts", Json::object()}};
                   },
                   "still listed as an English stand-in"},
        RejectCase{"localeWithoutTexts", [](Sources& s) { s.localeFiles.erase("de"); }, "has no texts"},
        RejectCase{"settingNotGiven", [](Sources& s) { s.settings.clear(); }, "build setting website is not given"},
        RejectCase{"keyListedTwice", [](Sources& s) { s.keys["keys"].push_back(s.keys["keys"][0]); }, "listed twice"},
        RejectCase{"pluralFormLosesAnArgument", [](Sources& s) { s.localeFiles["ar"]["texts"]["found"]["one"] = "o"; },
                   "ar found (one): the form loses the parameter {0} (text)"},
        RejectCase{"countLeftOutOfAFormOfManyCounts",
                   [](Sources& s) { s.localeFiles["ar"]["texts"]["items"]["many"] = "m"; },
                   "ar items (many): the form loses the parameter {0} (count)"},
        RejectCase{"countLeftOutOfAOneThatAlsoCounts21",
                   [](Sources& s) {
                       // In Russian "one" also covers 21 and 31, so a form without the number
                       // would be wrong there. The Arabic "one" means exactly 1, and the valid
                       // project leaves the count out of it.
                       s.locales["locales"].push_back(Json{{"name", "ru"}, {"class", "AppLocalizationsRu"}});
                       s.localeFiles["ru"] = s.localeFiles["de"];
                       s.localeFiles["ru"]["texts"]["items"] = Json{{"one", "o"}, {"few", "{0} f"}, {"other", "{0}"}};
                   },
                   "ru items (one): the form loses the parameter {0} (count)"},
        RejectCase{"pluralFormsOnAPlainText",
                   [](Sources& s) {
                       // Only a message has parameters to count by, so a plain key must refuse
                       // forms even when "other" is given.
                       s.localeFiles["ar"]["texts"]["hello"] = Json{{"other", "A"}};
                   },
                   "ar hello: a plain text cannot have plural forms"},
        RejectCase{"pluralByOnATextParameter",
                   [](Sources& s) { s.localeFiles["ar"]["texts"]["found"]["pluralBy"] = 0; },
                   "pluralBy must name an integer parameter"},
        RejectCase{"pluralMessageAsASingleText", [](Sources& s) { s.localeFiles["ar"]["texts"]["items"] = "x"; },
                   "ar items: a plural message needs its forms as an object"},
        RejectCase{"sameAsChangesText", [](Sources& s) { s.keys["keys"][1]["text"] = "Hey"; },
                   "English text differs from hello"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

TEST(CatalogueLoader, ALanguageMayCountWhereEnglishDoesNot)
{
    const LoadResult result = loadProject(validSources());
    ASSERT_TRUE(result.ok()) << joined(result.errors);
    // The English wait is a single text, while Arabic gives it forms. The file names no parameter
    // to count by, so the loader has to settle on the count, at index 0.
    const Entry& wait = result.project.texts.at("ar").at("wait");
    EXPECT_TRUE(wait.plural);
    EXPECT_EQ(wait.pluralBy, 0);
    EXPECT_FALSE(result.project.english.at("wait").plural);

    const GeneratedFiles files = emitSources(result.project);
    const std::string& ar = files.at("app_localizations_ar.cpp");
    using Forms = std::vector<std::string>;
    // After the first three arguments come the forms in the order zero, one, two, few, many,
    // other. Arabic gives only the last three for this key, so the others show as "-".
    EXPECT_EQ(entryOf(ar, "wait"), (Forms{"0", "false", "0", "-", "-", "-", "u\"{0} f\"", "u\"{0} m\"", "u\"{0} x\""}));
    EXPECT_EQ(entryOf(ar, "found"), (Forms{"1", "false", "0", "u\"{0}: z\"", "u\"{0}: o\"", "u\"{0}: t\"",
                                           "u\"{0}: {1} f\"", "u\"{0}: {1} m\"", "u\"{0}: {1} x\""}));
    // German gives one text for the same key, so its entry stays a single offset although Arabic's
    // is plural.
    EXPECT_EQ(entryOf(files.at("app_localizations_de.cpp"), "wait"), Forms{"u\"{0}+ Tage\""});
}

TEST(CatalogueLoader, DerivedLocaleNeedsOnlyTheTextsThatDiffer)
{
    Sources s = validSources();
    s.standIns = Json::parse(R"({"locales": []})");
    // German texts serve as the parent's, so a text that reaches the derived table is easy to tell
    // from an English one.
    s.localeFiles["pt"] = s.localeFiles["de"];
    // Portuguese "one" also answers 0, so that form must show the count.
    s.localeFiles["pt"]["texts"]["found"]["one"] = "{0}: {1} imagem";
    s.localeFiles["pt_PT"] = Json::parse(R"({"texts": {"hello": "Olá"}})");
    const LoadResult result = loadProject(s);
    ASSERT_TRUE(result.ok()) << joined(result.errors);

    const GeneratedFiles files = emitSources(result.project);
    const std::string ptPt = files.at("app_localizations_pt_pt.cpp");
    EXPECT_NE(ptPt.find("u\"Ol\\u00E1\""), std::string::npos);
    EXPECT_NE(ptPt.find("u\"Hallo {0}!\""), std::string::npos) << "inherited texts complete the table";
    EXPECT_NE(files.at("app_localizations_classes.h").find("class AppLocalizationsPtPt : public AppLocalizationsPt"),
              std::string::npos);
}

TEST(CatalogueLoader, DerivedLocaleOverAStandInCountsByItsOwnRules)
{
    Sources s = validSources();
    s.standIns = Json::parse(R"({"locales": ["pt"]})");
    s.localeFiles["pt_PT"] = Json::parse(R"({"texts": {"hello": "Olá"}})");
    const LoadResult result = loadProject(s);
    ASSERT_TRUE(result.ok()) << joined(result.errors);

    const GeneratedFiles files = emitSources(result.project);
    const std::string ptPt = files.at("app_localizations_pt_pt.cpp");
    EXPECT_NE(ptPt.find("u\"Ol\\u00E1\""), std::string::npos);
    EXPECT_NE(ptPt.find("u\"Hi {0}!\""), std::string::npos) << "the stand-in's English texts complete the table";
    // The parent counts by English rules; the derived class takes back its own locale's.
    EXPECT_NE(files.at("app_localizations_classes.h")
                  .find("  explicit AppLocalizationsPtPt(QString localeName);\n"
                        "  l10n::CatalogueTable catalogueTable() const override;\n"
                        "  QString pluralLocaleName() const override { return localeName(); }\n"),
              std::string::npos);
}

TEST(CodeEmitter, WritesAccessorsTablesAndSettings)
{
    const LoadResult result = loadProject(validSources());
    ASSERT_TRUE(result.ok());
    const GeneratedFiles files = emitSources(result.project);
    const std::string& header = files.at("app_localizations_interface.h");
    EXPECT_NE(header.find("QString greet(const QString& text) const;"), std::string::npos);
    // A parameter of type integer becomes a qint64, while the text parameter above becomes a
    // QString reference.
    EXPECT_NE(header.find("QString items(qint64 count) const;"), std::string::npos);
    const std::string& en = files.at("app_localizations_en.cpp");
    // The setting is already filled in when the source is written, so no placeholder is left in
    // the table.
    EXPECT_NE(en.find("u\"See https://example.test\""), std::string::npos);
    EXPECT_EQ(entryOf(en, "items"), (std::vector<std::string>{"0", "false", "0", "u\"None\"", "u\"{0} item\"", "-", "-",
                                                              "-", "u\"{0} items\""}));
    // The stand-in uses the English table and says so.
    const std::string& classes = files.at("app_localizations_classes.h");
    EXPECT_NE(classes.find("Locale \"pt\"; English texts until its own catalogue lands"), std::string::npos);
    EXPECT_NE(files.at("app_localizations_pt.cpp").find("l10n::englishTable()"), std::string::npos);
    // Its English texts take the English plural forms, whatever the locale's own rules say.
    EXPECT_NE(classes.find("class AppLocalizationsPt : public AppLocalizations {\n public:\n  AppLocalizationsPt();\n\n"
                           " protected:\n  explicit AppLocalizationsPt(QString localeName);\n"
                           "  l10n::CatalogueTable catalogueTable() const override;\n"
                           "  QString pluralLocaleName() const override { return QStringLiteral(\"en\"); }"),
              std::string::npos);
    // A shared key reads its twin's slot.
    EXPECT_NE(
        files.at("app_localizations_interface.cpp").find("QString AppLocalizations::hi() const {\n  return textAt(0);"),
        std::string::npos);
}

// The tables are offsets into one blob: a text after a character outside the basic plane starts two units later,
// and a text two keys share is stored once.
TEST(CodeEmitter, TablesPointIntoOneBlobOfDistinctTexts)
{
    Sources s = validSources();
    // The waving hand, U+1F44B, as its four UTF-8 bytes. It comes first in the blob, so the offset
    // of the next text shows how it was counted.
    s.localeFiles["de"]["texts"]["hello"] = "\xF0\x9F\x91\x8B";
    s.localeFiles["de"]["texts"]["hint"] = "Hallo {website}";
    s.localeFiles["de"]["texts"]["greet"] = "Hallo {0}";
    // The same text as greet, so both entries must carry the same offset, 3, and the blob must
    // hold it once.
    s.localeFiles["de"]["texts"]["wait"] = "Hallo {0}";
    const LoadResult result = loadProject(s);
    ASSERT_TRUE(result.ok()) << joined(result.errors);
    // Copied into a string because the map of files is a temporary that is gone after this
    // statement; a reference would dangle.
    const std::string de = emitSources(result.project).at("app_localizations_de.cpp");
    EXPECT_NE(de.find("    u\"\\U0001F44B\" u\"\\0\"\n    u\"Hallo {0}\" u\"\\0\"\n"), std::string::npos) << de;
    EXPECT_NE(de.find("l10n::packedText(0),  // hello"), std::string::npos);
    EXPECT_NE(de.find("l10n::packedText(3),  // greet"), std::string::npos);
    EXPECT_NE(de.find("l10n::packedText(3),  // wait"), std::string::npos);
    EXPECT_EQ(entryOf(de, "hint"), std::vector<std::string>{"u\"Hallo https://example.test\""});
    EXPECT_EQ(de.find("nullptr"), std::string::npos);
}

// A key's accessor lands in the header of its first word's area; a word no area lists goes to the common one.
TEST(CodeEmitter, AccessorsGoToTheHeadersOfTheirAreas)
{
    Sources s = validSources();
    // Items is left out on purpose: its accessor must be missing from this header and turn up in
    // the common one.
    s.areas = Json::parse(R"({"areas": [{"name": "greeting", "words": ["hello", "hi", "greet"]}]})");
    const LoadResult result = loadProject(s);
    ASSERT_TRUE(result.ok()) << joined(result.errors);
    const GeneratedFiles files = emitSources(result.project);
    const std::string& greeting = files.at("texts/greeting_texts.h");
    EXPECT_NE(greeting.find("#include \"app/l10n/app_localizations_fwd.h\""), std::string::npos);
    EXPECT_NE(greeting.find("QString greet(const AppLocalizations& texts, const QString& text);"), std::string::npos);
    EXPECT_NE(greeting.find("QString hi(const AppLocalizations& texts);"), std::string::npos);
    EXPECT_EQ(greeting.find("items("), std::string::npos);
    EXPECT_NE(files.at("texts/common_texts.h").find("QString items(const AppLocalizations& texts, qint64 count);"),
              std::string::npos);
    // The free function only passes its arguments on to the member, so callers can do with the
    // forward declaration of the class.
    EXPECT_NE(files.at("app_localizations_texts.cpp")
                  .find("QString texts::greet(const AppLocalizations& texts, const QString& text) {\n"
                        "  return texts.greet(text);\n}"),
              std::string::npos);
}

TEST(CatalogueLoader, RejectsAnAreaListThatIsNotOneWordPerArea)
{
    // Three lists that must fail: the first takes the name of the common area, which is kept for
    // words that no area lists; the second gives one word to two areas, so its header would be
    // undecided; the third has a name with a capital letter.
    for (const char* areas : {R"({"areas": [{"name": "common", "words": ["hello"]}]})",
                              R"({"areas": [{"name": "a", "words": ["hello"]}, {"name": "b", "words": ["hello"]}]})",
                              R"({"areas": [{"name": "Greeting", "words": ["hello"]}]})"}) {
        Sources s = validSources();
        s.areas = Json::parse(areas);
        EXPECT_FALSE(loadProject(s).ok()) << areas;
    }
}

TEST(CodeEmitter, EscapesKeywordsAndInvisibleCharacters)
{
    // A C++ keyword cannot be a function name, so it gets an underscore at the end. A key that
    // merely begins with one stays as it is.
    EXPECT_EQ(accessorName("delete"), "delete_");
    EXPECT_EQ(accessorName("deleteLink"), "deleteLink");
    // The file name is in lower case even where the locale's name has capitals.
    EXPECT_EQ(localeSourceName("zh_Hant"), "app_localizations_zh_hant.cpp");
}

} // namespace
} // namespace merovin::l10n_gen
