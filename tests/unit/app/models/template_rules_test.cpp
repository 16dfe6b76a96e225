/*
 * Checks the rules for working with several templates at once: which ones may be active together,
 * which ones a scope lets through, how lists are sorted and named, and how records become JSON.
 * The first id of an active set acts as the default, and its type or family decides what may join
 * it or pass the scope. Templates that are not loaded have no known type, and many cases here
 * settle what happens to them.
 */
#include "app/models/active_template_rules.h"
#include "app/models/template_scope.h"
#include "app/models/template_serialization.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

namespace {

// A null type leaves the field out altogether, which is different from an empty type.
TemplateRecord record(const char* id, const char* type, const char* name = "")
{
    TemplateRecord r{{"id", id}, {"name", name}};
    if (type) {
        r.set("type", type);
    }
    return r;
}

} // namespace

TEST(ActiveTemplateRules, TogglesWithinOneTypeAndStartsNewSetsAcrossTypes)
{
    const TemplateTypes types{{"A", "loyalty"}, {"B", "loyalty"}, {"C", "loyalty"}, {"D", "generic"}};
    struct Case {
        QStringList current;
        QString click;
        QStringList expected;
    };
    // A click on a template of the same type adds it at the end or takes it out, and the rest keep
    // their order. The last one cannot be switched off: clicking C in {C} leaves {C}. A click on
    // another type drops the old set, so D replaces A.
    const std::vector<Case> cases = {
        {{"A", "B"}, "C", {"A", "B", "C"}},
        {{"A", "B", "C"}, "B", {"A", "C"}},
        {{"A", "C"}, "A", {"C"}},
        {{"C"}, "C", {"C"}},
        {{"A"}, "D", {"D"}},
        {{}, "B", {"B"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toggledTemplateSet(c.current, c.click, types), c.expected) << c.click.toStdString();
    }
    // Two templates without a type are of the same type.
    EXPECT_EQ(toggledTemplateSet({"X"}, "Y", {{"X", std::nullopt}, {"Y", std::nullopt}}), (QStringList{"X", "Y"}));
}

TEST(ActiveTemplateRules, EffectiveSetDropsDeletedAndRetypedTemplates)
{
    const TemplateTypes types{{"A", "loyalty"}, {"B", "loyalty"}, {"G", "generic"}};
    // X is not loaded and G has another type than the default A, so both fall away.
    EXPECT_EQ(effectiveActiveTemplateIds(QString("A"), {"A", "X", "B", "G"}, types), (QStringList{"A", "B"}));
    // A is loaded and shares B's type, yet the result is B alone: the saved set starts with A and
    // not with the default.
    EXPECT_EQ(effectiveActiveTemplateIds(QString("B"), {"A", "X", "B"}, types), (QStringList{"B"}));
    // The default stays even when it is not loaded, but with its type unknown A cannot be matched
    // to it and is dropped.
    EXPECT_EQ(effectiveActiveTemplateIds(QString("X"), {"X", "A"}, types), (QStringList{"X"}));
    EXPECT_TRUE(effectiveActiveTemplateIds(std::nullopt, {"A"}, types).isEmpty());
    EXPECT_TRUE(effectiveActiveTemplateIds(QString(), {"A"}, types).isEmpty());
}

TEST(TemplateScopeFilter, ScopesAgainstTheActiveSet)
{
    // The type alone does not say loyalty; the stamp flag comes with it, and the sameType cases
    // below expect this template in the loyalty family.
    TemplateRecord stamps = record("S", "storeCard");
    stamps.set("useStampCollection", true);
    const TemplateList records{record("G1", "generic"), record("G2", "generic"), record("L1", "loyalty"), stamps,
                               record("E1", "eventTicket")};
    struct Case {
        const char* name;
        TemplateScope scope;
        QStringList active;
        std::optional<QString> templateId;
        bool accepted;
    };
    // An empty active set restricts nothing, whatever the scope. Otherwise a missing id is refused
    // unless the scope is all. For sameType the family comes from the first active id: with Z
    // first and not loaded there is no family to compare, so membership of the set decides, which
    // admits G2 from {Z, G2} and refuses G1 from {Z}.
    const std::vector<Case> cases = {
        {"all accepts anything", TemplateScope::all, {"G1"}, QString("L1"), true},
        {"all accepts no id", TemplateScope::all, {"G1"}, std::nullopt, true},
        {"empty set is unrestricted", TemplateScope::selected, {}, QString("E1"), true},
        {"empty set accepts no id", TemplateScope::sameType, {}, std::nullopt, true},
        {"selected admits the set", TemplateScope::selected, {"G1"}, QString("G1"), true},
        {"selected refuses others", TemplateScope::selected, {"G1"}, QString("G2"), false},
        {"restricted refuses no id", TemplateScope::selected, {"G1"}, std::nullopt, false},
        {"same family outside the set", TemplateScope::sameType, {"G1"}, QString("G2"), true},
        {"other family refused", TemplateScope::sameType, {"G1"}, QString("L1"), false},
        {"stamp templates are loyalty", TemplateScope::sameType, {"L1"}, QString("S"), true},
        {"generic refuses stamp template", TemplateScope::sameType, {"G1"}, QString("S"), false},
        {"unloaded default uses the set", TemplateScope::sameType, {"Z", "G2"}, QString("G2"), true},
        {"unloaded default refuses the rest", TemplateScope::sameType, {"Z"}, QString("G1"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(templateAccepted(c.templateId, c.scope, c.active, records), c.accepted) << c.name;
    }
    EXPECT_EQ(defaultScopeFor(kActivityTemplateScopeKey), TemplateScope::sameType);
    EXPECT_EQ(defaultScopeFor(kValidationTemplateScopeKey), TemplateScope::all);
    // Scope names are matched with their exact case, so a capital letter gives no scope.
    EXPECT_FALSE(templateScopeFromName("Selected"));
    EXPECT_EQ(templateFamily(nullptr), TemplateFamily::other);
}

TEST(TemplateReaderOrder, SortsByTheOrderAndNamesUpToThree)
{
    // This record has its id under templateId and a blank name, so both readers have to use their
    // second source. The name found in data is trimmed.
    TemplateRecord dataNamed{{"templateId", "C"}, {"name", "  "}, {"data", Map{{"name", " Data name "}}}};
    const TemplateList records{record("A", "generic", "Alpha"), record("B", "generic", "Beta"), dataNamed,
                               TemplateRecord{{"name", "no id"}}};
    QStringList ids;
    // X matches no record and the second B adds nothing. C is missing from the order and so goes
    // last, and the record without an id is left out, which is what makes reading the id below
    // possible without a check.
    for (const auto& r : sortTemplatesByReaderOrder(records, {"B", "X", "A", "B"})) {
        ids.append(*templateIdOf(r));
    }
    EXPECT_EQ(ids, (QStringList{"B", "A", "C"}));
    EXPECT_EQ(readerTemplateName(dataNamed), "Data name");
    // With no name anywhere, the id is shown instead.
    EXPECT_EQ(readerTemplateName(TemplateRecord{{"id", "Q"}}), "Q");
    EXPECT_EQ(readerTemplateNames({"A", "B", "C"}, records), "Alpha, Beta, Data name");
    // A fourth id adds an ellipsis in place of its name.
    EXPECT_EQ(readerTemplateNames({"A", "B", "C", "D"}, records), "Alpha, Beta, Data name, \u2026");
}

TEST(TemplateRecordJson, TimestampsBecomeMillisecondsAndBadValuesFail)
{
    const TemplateRecord withTimes{
        {"id", "t"},
        {"created", firestore::Timestamp{1700000000, 123'900'000}},
        {"nested", Map{{"at", firestore::Timestamp{1, 0}}}},
        {"list", firestore::Array{Map{{"at", firestore::Timestamp{2, 0}}}, firestore::Timestamp{3, 0}}}};
    const Json json = templateRecordToJson(withTimes);
    // The 123,900,000 nanoseconds are 123.9 milliseconds, and the fraction is cut off, not
    // rounded.
    EXPECT_EQ(json["created"], 1700000000123);
    EXPECT_EQ(json["nested"]["at"], 1000);
    EXPECT_EQ(json["list"][0]["at"], 2000);
    EXPECT_EQ(json["list"][1], 3000);
    // A reference has no JSON form here, so encoding fails loudly instead of losing the value.
    EXPECT_THROW(templateRecordToJson(TemplateRecord{{"ref", firestore::Reference{"x"}}}), TemplateEncodingError);
    const auto back = templateRecordFromJsonText(QString::fromStdString(toText(json)));
    ASSERT_TRUE(back);
    // The way back does not restore a timestamp: the field returns as a plain 64-bit integer.
    EXPECT_EQ(*back->find("created"), firestore::Value(int64_t(1700000000123)));
    // Valid JSON is not enough; the top level has to be an object.
    EXPECT_FALSE(templateRecordFromJsonText("[1]"));
}
