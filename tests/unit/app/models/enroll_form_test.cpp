/*
 * Checks the enrolment form on its way from the editor's config to stored JSON and back. A preset,
 * a brand name and a config go through the writer to give the form; the consent parser undoes the
 * markup that the writer composes. For existing templates the codec decodes the record into a
 * stored form, and encoding takes that stored form together with the edited config, which is how
 * parts the editor does not know survive a save. Tests on the config itself cover adding, removing
 * and relaxing fields.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/enroll_config.h"
#include "app/models/enroll_consent.h"
#include "app/models/enroll_form_codec.h"
#include "app/models/enroll_form_json.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Throws for an unknown id, so a misspelt name fails the test instead of running it with some
// other preset.
const EnrollPreset& presetNamed(const char* id)
{
    for (const EnrollPreset& preset : fixedEnrollPresets()) {
        if (preset.id == QLatin1String(id)) {
            return preset;
        }
    }
    throw std::logic_error("no such preset");
}

// The form is stored as JSON text inside the record, so decoding has to parse it first.
TemplateRecord recordWithForm(const std::string& formJson)
{
    TemplateRecord record;
    record.set("id", "tpl-1");
    record.set("enrollForm", formJson);
    return record;
}

// The first colour is the background that the round-trip test stores in another spelling and
// expects to be matched to the "brand" preset.
std::vector<EnrollPreset> hubPresets()
{
    return enrollPresetsFor(QColor("#E6965A"), QColor("#1E7E3B"), QStringLiteral("Your brand"));
}

} // namespace

TEST(EnrollFormJson, WritesTheDesignerFormInStoredKeyOrder)
{
    EnrollConfig config = EnrollConfig::defaults();
    config.consentText = "By joining you accept our";
    config.privacyUrl = " https://cafe.example/privacy ";
    config.termsUrl = "cafe.example/terms";
    config.programUrl = "https://cafe.example/club";
    EXPECT_EQ(enrollFormJson(presetNamed("brand"), "Café Nord", config, nullptr).toStdString(),
              R"({"title":"Join Café Nord","fieldVariant":"outlined","backgroundColor":"#E6965A",)"
              R"("titleColor":"#141A21","buttonLabel":"Enroll","buttonColor":"#DB3B33","fields":[)"
              R"({"label":"Full name","id":"name","type":"name","required":true,"fieldValue":"accountName"},)"
              R"({"label":"E-mail","id":"email","type":"email","required":true,"fieldValue":"custom"},)"
              R"({"label":"Phone number","id":"phoneNumber","type":"tel","required":false,"fieldValue":"custom"}],)"
              R"("consent":"By joining you accept our <a href=\"https://cafe.example/privacy\">Privacy Policy</a> and )"
              R"(<a href=\"https://cafe.example/terms\">Terms of Use</a>.",)"
              R"("programLink":{"label":"Program details","url":"https://cafe.example/club"}})");
}

TEST(EnrollFormJson, TermsOnlyWithoutTextAgreesToTheTerms)
{
    EnrollConfig config;
    config.fields = {{EnrollFieldType::name, "Name", true, true}};
    // A blank title counts as unset and the default is used; with an empty brand name that leaves
    // "Join " with its trailing space.
    config.title = "  ";
    config.subtitle = " Stamps on every visit ";
    config.termsUrl = "https://cafe.example/terms";
    EXPECT_EQ(
        enrollFormJson(presetNamed("dark"), "", config, nullptr).toStdString(),
        R"({"title":"Join ","subtitle":"Stamps on every visit","fieldVariant":"filled","backgroundColor":"#141A21",)"
        R"("titleColor":"#FFFFFF","buttonLabel":"Enroll","buttonColor":"#DB3B33","fields":[)"
        R"({"label":"Name","id":"name","type":"name","required":true,"fieldValue":"accountName"}],)"
        R"("consent":"I agree to the <a href=\"https://cafe.example/terms\">Terms of Use</a>."})");
}

TEST(EnrollFormJson, LinksThatAreNotWebAddressesNeverReachTheMarkup)
{
    EnrollConfig config = EnrollConfig::defaults();
    // The consent text is escaped, so tags typed by a user show up as text. None of the three
    // links is an http or https address, so each is dropped: the consent ends up without anchors
    // and programLink is missing altogether.
    config.consentText = "Fish & <b>chips</b>";
    config.privacyUrl = "javascript:alert(1)";
    config.termsUrl = "\"><script>x</script>";
    config.programUrl = "ftp://cafe.example/club";
    const Json form = enrollFormObject(presetNamed("light"), "Cafe", config, nullptr);
    EXPECT_EQ(form["consent"], "Fish &amp; &lt;b&gt;chips&lt;/b&gt;");
    EXPECT_FALSE(form.contains("programLink"));
    // Parsing undoes the escaping, so saving and reopening does not pile up entities.
    EXPECT_EQ(parseEnrollConsent(QString::fromStdString(form["consent"])).text, "Fish & <b>chips</b>");
}

TEST(EnrollConsent, ParsesWhatTheWriterComposes)
{
    struct Case {
        const char* stored;
        std::optional<QString> text;
        std::optional<QString> privacy;
        std::optional<QString> terms;
    };
    const Case cases[] = {
        {R"(Read our rules. <a href="https://a.example/p">Privacy Policy</a> and <a href="https://a.example/t">Terms of Use</a>.)",
         "Read our rules.", "https://a.example/p", "https://a.example/t"},
        {R"(I agree to the <a href="https://a.example/t">Terms of Use</a>.)", std::nullopt, std::nullopt,
         "https://a.example/t"},
        // A user's own "and" stays; only the joiner between the links goes.
        {R"(I accept the rules and terms <A  HREF="https://a.example/p" >privacy</a>.)", "I accept the rules and terms",
         "https://a.example/p", std::nullopt},
        // A foreign anchor keeps the whole text and forgets the links.
        {R"(See <a href="https://a.example/p">Privacy</a> and <a href="https://a.example/faq">FAQ</a>.)",
         R"(See <a href="https://a.example/p">Privacy</a> and <a href="https://a.example/faq">FAQ</a>.)", std::nullopt,
         std::nullopt},
        {"  ", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const EnrollConsentParts parts = parseEnrollConsent(c.stored);
        EXPECT_EQ(parts.text, c.text) << c.stored;
        EXPECT_EQ(parts.privacyUrl, c.privacy) << c.stored;
        EXPECT_EQ(parts.termsUrl, c.terms) << c.stored;
    }
}

TEST(EnrollConfig, ToggleKeepsTheLockedNameAndTheTypeOrder)
{
    EnrollConfig base;
    base.fields = {{EnrollFieldType::name, "Name", true, true},
                   {EnrollFieldType::email, "E-mail", true, false},
                   {EnrollFieldType::text, "Table no.", false, false}};
    // Toggling returns a new config and leaves the base as it was. The birthday goes in by type
    // order, after email and before text, and is not required; toggling it again restores a config
    // equal to the base.
    const EnrollConfig withBirthday = base.toggleField(EnrollFieldType::bday, "Birthday");
    ASSERT_EQ(withBirthday.fields.size(), 4U);
    EXPECT_EQ(withBirthday.fields[2], (EnrollFieldSpec{EnrollFieldType::bday, "Birthday", false, false}));
    EXPECT_EQ(withBirthday.fields[3].type, EnrollFieldType::text);
    EXPECT_EQ(withBirthday.toggleField(EnrollFieldType::bday, "x"), base);
    // The name cannot be toggled off, though the next check shows that it can be made optional.
    EXPECT_EQ(base.toggleField(EnrollFieldType::name, "x"), base);
    EXPECT_FALSE(base.setRequired(EnrollFieldType::name, false).requiredFor(EnrollFieldType::name));
}

TEST(EnrollConfig, TextFieldIdsKeepOnlyAsciiWordCharacters)
{
    // The label is lowercased and its spaces and punctuation dropped, while digits and the
    // underscore stay. A label with nothing to keep gives an empty id, and a phone field uses a
    // fixed id whatever its label.
    EXPECT_EQ((EnrollFieldSpec{EnrollFieldType::text, "Table No. 7_b!", false, false}.id()), "tableno7_b");
    EXPECT_EQ((EnrollFieldSpec{EnrollFieldType::text, "?!…", false, false}.id()), "");
    EXPECT_EQ((EnrollFieldSpec{EnrollFieldType::tel, "Phone", false, false}.id()), "phoneNumber");
}

TEST(EnrollFormCodec, RoundTripKeepsWhatTheEditorDoesNotModel)
{
    // The stored form mixes irregular input: padded colours, unknown keys, a phone field typed as
    // text, a second email, a hidden field of an unknown type, a bare number among the fields and
    // a program link held as JSON text.
    const TemplateRecord record = recordWithForm(
        R"({"title":"Join Café Nord","subtitle":" Hi ","backgroundColor":" #e6965a","buttonColor":"#DB3B33 ",)"
        R"("buttonLabel":"Sign me up","textColor":"#111111","other":1,"fields":[)"
        R"({"label":"Mail","id":"email","type":"email","required":true,"fieldValue":"custom","placeholder":"you@"},)"
        R"({"label":"Mobile","id":"phone","type":"text","fieldValue":"mobile"},)"
        R"({"label":"Work mail","id":"work","type":"email"},)"
        R"({"label":"Secret","id":"gender","type":"sex","hidden":true},)"
        R"({"label":"Table","id":"table","type":"text"},)"
        R"(7],)"
        R"("consent":"Rules and terms apply <a href=\"https://a.example/p\">Privacy Policy</a>.",)"
        R"("programLink":"{\"label\":\"How\",\"url\":\"https://a.example/how\"}"})");
    const auto texts = lookupAppLocalizations(AppLocale("en"));
    const StoredEnrollForm stored = decodeEnrollForm(record, "Café Nord", texts.get(), hubPresets());
    // The stored " #e6965a" still finds its preset, so colours are compared without outer spaces
    // and without regard to case.
    EXPECT_EQ(stored.presetId, "brand");
    // A title equal to the default for this brand reads as no custom title; encoding writes the
    // default again.
    EXPECT_EQ(stored.config.title, std::nullopt);
    EXPECT_EQ(stored.config.subtitle, " Hi ");
    EXPECT_EQ(stored.config.consentText, "Rules and terms apply");
    EXPECT_EQ(stored.config.programUrl, "https://a.example/how");
    // Only the first email and the phone are taken over, and the missing name is added in front.
    // The second email, the hidden field and the text field stay outside the config.
    ASSERT_EQ(stored.config.fields.size(), 3U);
    EXPECT_EQ(stored.config.fields[0], (EnrollFieldSpec{EnrollFieldType::name, "Name", true, true}));
    EXPECT_EQ(stored.config.fields[2], (EnrollFieldSpec{EnrollFieldType::tel, "Mobile", false, false}));

    // Passing no preset means that the look was not changed, so the colour keys are left out of
    // the result, as is the unknown key.
    const Json untouched = encodeEnrollForm(stored, stored.config, "Café Nord", texts.get(), std::nullopt);
    EXPECT_EQ(untouched["title"], "Join Café Nord");
    EXPECT_EQ(untouched["subtitle"], "Hi");
    EXPECT_EQ(untouched["buttonLabel"], "Sign me up");
    EXPECT_EQ(untouched["consent"], "Rules and terms apply <a href=\"https://a.example/p\">Privacy Policy</a>.");
    EXPECT_EQ(untouched["programLink"], (Json{{"label", "How"}, {"url", "https://a.example/how"}}));
    for (const char* key : {"backgroundColor", "titleColor", "buttonColor", "fieldVariant", "textColor", "other"}) {
        EXPECT_FALSE(untouched.contains(key)) << key;
    }
    const Json& fields = untouched["fields"];
    // Fields from the config come first, then the ones it does not model in their stored order;
    // the bare 7 is gone. Unknown properties such as the placeholder survive, and the phone keeps
    // its stored id while its type becomes "tel".
    ASSERT_EQ(fields.size(), 6U);
    EXPECT_EQ(fields[0]["id"], "name");
    EXPECT_EQ(fields[1]["placeholder"], "you@");
    EXPECT_EQ(fields[2]["id"], "phone");
    EXPECT_EQ(fields[2]["type"], "tel");
    EXPECT_EQ(fields[2]["fieldValue"], "mobile");
    EXPECT_EQ(fields[3]["label"], "Work mail");
    EXPECT_EQ(fields[4]["hidden"], true);
    EXPECT_EQ(fields[5]["id"], "table");

    // Clearing has to be written out, since a missing key only means that nothing was changed:
    // texts become empty strings and the link becomes null. Choosing a preset also writes its
    // colours and sets the old text colour to null.
    EnrollConfig edited = stored.config;
    edited.consentText = std::nullopt;
    edited.privacyUrl = std::nullopt;
    edited.subtitle = std::nullopt;
    edited.programUrl = std::nullopt;
    const Json cleared = encodeEnrollForm(stored, edited, "Café Nord", texts.get(), presetNamed("dark"));
    EXPECT_EQ(cleared["consent"], "");
    EXPECT_EQ(cleared["subtitle"], "");
    EXPECT_TRUE(cleared["programLink"].is_null());
    EXPECT_EQ(cleared["backgroundColor"], "#141A21");
    EXPECT_TRUE(cleared["textColor"].is_null());
}

TEST(EnrollFormCodec, ATemplateWithoutAFormGivesTheLockedNameOnly)
{
    TemplateRecord record;
    // Text that is not JSON is treated like a missing form: no throw, no preset and no title, just
    // the name field.
    record.set("enrollForm", "not json");
    const StoredEnrollForm stored = decodeEnrollForm(record, "Cafe", nullptr, hubPresets());
    ASSERT_EQ(stored.config.fields.size(), 1U);
    EXPECT_EQ(stored.config.fields[0], (EnrollFieldSpec{EnrollFieldType::name, "Name", true, true}));
    EXPECT_FALSE(stored.presetId.has_value());
    EXPECT_FALSE(stored.config.title.has_value());
}

TEST(EnrollFormCodec, ADefaultTitleOfAnotherLanguageStaysACustomTitle)
{
    const auto german = lookupAppLocalizations(AppLocale("de"));
    // The stored title is the German default. Read with German texts it counts as no custom title;
    // read with English texts it matches no default and is kept word for word, so opening a form
    // in another language does not lose its title.
    const TemplateRecord record =
        recordWithForm(QStringLiteral(R"({"title":"%1"})").arg(german->enrollFormJoin("Cafe")).toStdString());
    const auto english = lookupAppLocalizations(AppLocale("en"));
    EXPECT_FALSE(decodeEnrollForm(record, "Cafe", german.get(), {}).config.title.has_value());
    EXPECT_EQ(decodeEnrollForm(record, "Cafe", english.get(), {}).config.title, german->enrollFormJoin("Cafe"));
}
