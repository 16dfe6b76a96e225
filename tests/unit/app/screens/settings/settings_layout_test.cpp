/*
 * Checks the settings screen as three stages that feed each other: session facts become gates,
 * gates become an ordered list of sections with their rows, and separate helpers produce the texts
 * for two of the rows. The layout tests fill the gates by hand, so they do not depend on how the
 * gates are derived; the derivation has its own test. That test changes one facts object step by
 * step, so a later expectation rests on the assignments before it. The text tests share a fixture
 * holding the English localizations.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/settings/settings_layout.h"
#include "platform/json/document_value.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using R = SettingsRowId;
using S = SettingsSectionId;

// Builds a template document with the fields these tests read. Passing no name leaves the key out
// altogether, which is a different input from a blank name.
TemplateRecord record(const char* id, std::optional<const char*> name, const char* type = "generic")
{
    TemplateRecord r;
    r.set("id", firestore::Value(std::string(id)));
    if (name) {
        r.set("name", firestore::Value(std::string(*name)));
    }
    r.set("type", firestore::Value(std::string(type)));
    return r;
}

// Puts one section on each line, so a test can search for a section with its exact rows, or for
// the absence of a section name, without knowing its index.
QString layoutText(const SettingsGates& gates)
{
    QStringList parts;
    for (const SettingsSectionSpec& spec : settingsLayout(gates)) {
        parts.append(toString(spec));
    }
    return parts.join(QLatin1Char('\n'));
}

TEST(SettingsLayout, OwnerWithoutTemplate)
{
    // Default gates describe an owner with no active template. The sign-up, membership plans and
    // entrances rows are therefore missing, while messaging keeps the members section from being
    // empty. The comparison covers the order of sections and rows as well as their presence.
    const QList<SettingsSectionSpec> expected = {
        {S::account, {R::account}},
        {S::activeTemplate, {R::activeTemplate}},
        {S::members, {R::messaging}},
        {S::redemption, {R::cardReader}},
        {S::business, {R::locations, R::companies, R::teamMembers, R::terminals}},
        {S::billing, {R::invoices}},
        {S::general, {R::language, R::mobileApp}},
        {S::thisComputer,
         {R::startOnStartup, R::preventSystemSleep, R::preventUsbSleep, R::runInBackground, R::appUpdates}},
    };
    EXPECT_EQ(settingsLayout(SettingsGates{}), expected);
    EXPECT_EQ(toString(expected[0]), QStringLiteral("SettingsSectionSpec(SettingsSectionId.account, "
                                                    "[SettingsRowId.account])"));
}

TEST(SettingsLayout, GatesAddAndRemoveRows)
{
    // An active generic template brings in the entrances, sign-up and membership plans rows, while
    // the account switcher depends on its own gate.
    SettingsGates generic;
    generic.hasActiveTemplate = true;
    generic.activeTemplateType = QStringLiteral("generic");
    generic.canSwitchAccounts = true;
    const auto layout = settingsLayout(generic);
    EXPECT_EQ(layout[0].rows, (QList<R>{R::account, R::accountSwitcher}));
    EXPECT_EQ(layout[1].rows, (QList<R>{R::activeTemplate, R::entrancesScope}));
    EXPECT_EQ(layout[2].rows, (QList<R>{R::signUp, R::messaging, R::membershipPlans}));

    // Gates are plain values, so the type string and the loyalty flag have to be changed together
    // here. Loyalty drops the entrances and membership plans rows but keeps sign-up.
    SettingsGates loyalty = generic;
    loyalty.activeTemplateType = QStringLiteral("loyalty");
    loyalty.isLoyaltyTemplate = true;
    EXPECT_EQ(settingsLayout(loyalty)[1].rows, (QList<R>{R::activeTemplate}));
    EXPECT_EQ(settingsLayout(loyalty)[2].rows, (QList<R>{R::signUp, R::messaging}));

    // A collaborator loses companies, team members and the billing section. Sign-up goes because
    // canEnroll is off, although a template is active; membership plans do not depend on that gate
    // and stay.
    SettingsGates collaborator;
    collaborator.isOwner = false;
    collaborator.isCollaborator = true;
    collaborator.canEnroll = false;
    collaborator.hasActiveTemplate = true;
    collaborator.activeTemplateType = QStringLiteral("generic");
    const QString text = layoutText(collaborator);
    EXPECT_TRUE(text.contains("SettingsSectionId.members, [SettingsRowId.messaging, SettingsRowId.membershipPlans]"));
    EXPECT_TRUE(text.contains("SettingsSectionId.business, [SettingsRowId.locations, SettingsRowId.terminals]"));
    EXPECT_FALSE(text.contains("billing"));

    // Not being the owner removes team members and billing, but companies stay: hiding that row
    // takes the collaborator flag as well.
    SettingsGates employee;
    employee.isOwner = false;
    const QString employeeText = layoutText(employee);
    EXPECT_TRUE(employeeText.contains(
        "SettingsSectionId.business, [SettingsRowId.locations, SettingsRowId.companies, SettingsRowId.terminals]"));
    EXPECT_FALSE(employeeText.contains("billing"));
}

TEST(SettingsGates, FromTheSessionAndTheSelection)
{
    const TemplateList templates = {record("a", "Alpha", "loyalty"), record("b", "Beta", "generic")};
    SettingsGateFacts facts;
    // The facts hold a pointer to the list, so the list has to outlive the calls that read them.
    facts.templates = &templates;
    facts.effectiveUserId = QStringLiteral("me");
    facts.switchableAccountCount = 2;
    SettingsGates gates = settingsGatesFrom(facts);
    EXPECT_FALSE(gates.hasActiveTemplate);
    EXPECT_FALSE(gates.isLoyaltyTemplate);
    EXPECT_TRUE(gates.canSwitchAccounts);
    EXPECT_TRUE(gates.isOwner);

    // The id is looked up in the list and the type comes from the record found: "a" is Alpha, of
    // type loyalty, which sets the loyalty gate too.
    facts.selectedTemplateId = QStringLiteral("a");
    gates = settingsGatesFrom(facts);
    EXPECT_TRUE(gates.isLoyaltyTemplate);
    EXPECT_EQ(gates.activeTemplateType, QStringLiteral("loyalty"));

    // Not in the list: the stored record counts only when its id is the selected one.
    facts.selectedTemplateId = QStringLiteral("c");
    // With "c" selected, a stored record "c" supplies the type generic, while a stored record "d"
    // leaves no active template at all.
    facts.storedTemplateRecord = record("c", "Gamma", "generic");
    EXPECT_EQ(settingsGatesFrom(facts).activeTemplateType, QStringLiteral("generic"));
    facts.storedTemplateRecord = record("d", "Delta", "generic");
    EXPECT_FALSE(settingsGatesFrom(facts).hasActiveTemplate);

    // From here the session is a collaborator's. The two switchable accounts set earlier still
    // stand, so it is the absent account id that turns switching off.
    facts.isCollaborator = true;
    facts.actingAccountId.reset();
    // The callback grants a single permission, which shows that enrolling is allowed through
    // templates.edit; the callback further down grants nothing and enrolling is refused.
    facts.hasMembershipPermission = [](const QString& permission) { return permission == "templates.edit"; };
    gates = settingsGatesFrom(facts);
    EXPECT_FALSE(gates.canSwitchAccounts) << "no current account id in a collaborator session";
    EXPECT_TRUE(gates.canEnroll) << "templates.edit stands in for members.enroll";
    EXPECT_FALSE(gates.isOwner);
    facts.hasMembershipPermission = [](const QString&) { return false; };
    EXPECT_FALSE(settingsGatesFrom(facts).canEnroll);

    // The second flag alone takes ownership away.
    EXPECT_FALSE(settingsIsOwner(false, true));
    EXPECT_TRUE(settingsIsOwner(false, false));
}

class SettingsTexts : public ::testing::Test {
protected:
    std::unique_ptr<AppLocalizations> texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
};

TEST_F(SettingsTexts, ActiveTemplatesTitle)
{
    // The blank name of "b" is what produces the "Unnamed template" text below.
    const TemplateList templates = {record("a", "Alpha"), record("b", " "), record("c", "Gamma")};
    EXPECT_FALSE(activeTemplatesTitle(*texts_, {}, templates));
    EXPECT_EQ(activeTemplatesTitle(*texts_, {"a", "c"}, templates), QStringLiteral("Alpha, Gamma"));
    EXPECT_EQ(activeTemplatesTitle(*texts_, {"a", "b"}, templates), QStringLiteral("Alpha, Unnamed template"));
    // The first id decides whether there is a title. An unknown id after a known one is skipped,
    // but an unknown id in front gives no title, even though "a" could be found.
    EXPECT_EQ(activeTemplatesTitle(*texts_, {"a", "x"}, templates), QStringLiteral("Alpha"));
    EXPECT_FALSE(activeTemplatesTitle(*texts_, {"x", "a"}, templates));
}

TEST_F(SettingsTexts, MessagingSubtitle)
{
    using Channels = std::vector<std::pair<const char*, bool>>;
    // Builds an account document with the nesting the subtitle reads: messagingPreferences holding
    // cascade and an array of channels, each with id and enabled.
    const auto prefs = [](bool cascade, const Channels& channels) {
        firestore::Array entries;
        for (const auto& [id, enabled] : channels) {
            firestore::Map entry;
            entry.set("id", firestore::Value(std::string(id)));
            entry.set("enabled", firestore::Value(enabled));
            entries.push_back(firestore::Value(std::move(entry)));
        }
        firestore::Map preferences;
        preferences.set("cascade", firestore::Value(cascade));
        preferences.set("channels", firestore::Value(std::move(entries)));
        firestore::Map doc;
        doc.set("messagingPreferences", firestore::Value(std::move(preferences)));
        return doc;
    };
    const Channels viberSms = {{"viber", true}, {"sms", true}, {"whatsapp", false}};
    // Channels that are off are left out, and the separator tells the mode: an arrow when cascade
    // is on, a dot when it is off.
    EXPECT_EQ(messagingRowSubtitle(*texts_, prefs(true, viberSms)), QStringLiteral("Viber → SMS"));
    EXPECT_EQ(messagingRowSubtitle(*texts_, prefs(false, viberSms)), QStringLiteral("Viber · SMS"));
    EXPECT_EQ(messagingRowSubtitle(*texts_, prefs(true, {{"sms", false}})), QStringLiteral("No channel is on"));
    // With no document the defaults apply: three channels on, joined by arrows as in cascade mode.
    EXPECT_EQ(messagingRowSubtitle(*texts_, std::nullopt), QStringLiteral("Viber → SMS → WhatsApp"));
    EXPECT_EQ(messagingRowSubtitle(*texts_, prefs(true, {{"EMAIL", true}, {"whatsapp", true}})),
              QStringLiteral("WhatsApp"))
        << "an entry naming no channel neither counts as SMS nor brings back the defaults";
}

} // namespace
} // namespace merovin
