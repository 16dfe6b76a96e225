/*
 * Checks the access rules as plain functions, without a server or a database: mayRead and mayWrite
 * judge one document, scopeQuery a whole query. A few fixed callers are tried against a lookup
 * that tells which account a member or a parent document belongs to. Document contents are passed
 * as pointers; for a write, a null before means creating and a null after means deleting. Most
 * cases stand in tables whose first column is printed when a row fails.
 */
#include "platform/firebase/firestore/structured_query.h"
#include "tools/sandbox/firestore/security_rules.h"

#include <gtest/gtest.h>

namespace merovin::sandbox {
namespace {

using firestore::FieldOperator;
using firestore::FieldPath;
using firestore::Filter;
using firestore::Map;
using firestore::StructuredQuery;

// The values go by position: id, e-mail, the accounts the caller belongs to, the accounts that
// employ it, the accounts it co-owns by membership, and its team grants by account. The first
// account is the caller's own id, so even a stranger has one.
const Caller kOwner{"owner", "owner@x.test", {"owner"}, {}, {}, {}};
// Team grant of owner, with a role that may change the business.
const Caller kStaff{"staff", "staff@x.test", {"staff", "owner"}, {}, {}, {{"owner", {"admin", {}}}}};
// Has owner among its accounts as kStaff does, but through employment. The difference shows at
// users/owner, which this caller may read and kStaff may not.
const Caller kEmployee{"emp", "emp@x.test", {"emp", "owner"}, {"owner"}, {}, {}}; // employees record of owner
const Caller kStranger{"stranger", "stranger@x.test", {"stranger"}, {}, {}, {}};

// A lookup with fixed answers, so that a result depends on the rules alone. An unknown id gives
// nullopt, which the rules must take as no access; the rows with m-unknown and members/gone check
// this.
class MapOwners : public MemberOwners {
public:
    std::optional<std::string> accountOfMember(const std::string& memberId) const override
    {
        if (memberId == "m-owner")
            return "owner";
        if (memberId == "m-stranger")
            return "stranger";
        return std::nullopt;
    }
    // Takes the full document path, not a bare id. It knows a company and an invoice of owner as
    // well, so a refusal below those two cannot be put down to a parent without an owner.
    std::optional<std::string> accountOfDocument(const std::string& documentPath) const override
    {
        if (documentPath == "members/m-owner" || documentPath == "companies/c-owner" ||
            documentPath == "invoices/i-owner") {
            return "owner";
        }
        return std::nullopt;
    }
};
const MapOwners kOwners;

// Collections and documents alternate in a path, so an even number of segments names a document
// and an odd number a collection.
std::vector<std::string> path(std::initializer_list<const char*> segments)
{
    return {segments.begin(), segments.end()};
}

TEST(SecurityRules, DocumentAccessByCollection)
{
    const Map ownerMember{{"userId", "owner"}, {"name", "Ana"}};
    const Map strangerMember{{"userId", "stranger"}};
    const Map noOwner{{"name", "x"}};
    const Map grant{{"userId", "staff"}, {"accountId", "owner"}, {"status", "active"}};
    const Map staffLogin{{"email", "Emp@x.test"}, {"mainUserId", "owner"}};
    // A work session names a member and no account. The lookup turns m-owner into owner, and finds
    // nothing for the m-unknown of the next map.
    const Map ownersSession{{"memberId", "m-owner"}, {"isActive", true}};
    const Map orphanSession{{"memberId", "m-unknown"}};
    const Map asset{{"active", true}};
    // The callers are held by reference and the contents by pointer, so both must outlive the
    // table; the callers are constants of this namespace and the maps are locals above. A null for
    // fields marks rows that the path alone has to decide.
    struct Case {
        const char* what;
        const Caller& caller;
        std::vector<std::string> path;
        const Map* fields;
        bool read;
    } cases[] = {
        {"own member", kOwner, path({"members", "m1"}), &ownerMember, true},
        {"team member reads the account's member", kStaff, path({"members", "m1"}), &ownerMember, true},
        {"another account's member", kStranger, path({"members", "m1"}), &ownerMember, false},
        {"scan event without userId", kOwner, path({"scan_events", "e1"}), &noOwner, false},
        {"own users document", kOwner, path({"users", "owner"}), nullptr, true},
        {"another user's document, even a team member", kStaff, path({"users", "owner"}), nullptr, false},
        {"own cart", kOwner, path({"carts", "owner_active"}), nullptr, true},
        {"a cart under another id", kOwner, path({"carts", "owner"}), nullptr, false},
        {"nested below own user", kOwner, path({"users", "owner", "devices", "d1"}), nullptr, true},
        {"membership read by the member", kStaff, path({"memberships", "g1"}), &grant, true},
        {"membership read by the account", kOwner, path({"memberships", "g1"}), &grant, true},
        {"membership read by a stranger", kStranger, path({"memberships", "g1"}), &grant, false},
        {"stranger's own member", kStranger, path({"passes", "p1"}), &strangerMember, true},
        {"employee reads the employer's account document", kEmployee, path({"users", "owner"}), nullptr, true},
        {"but not below it", kEmployee, path({"users", "owner", "private", "x"}), nullptr, false},
        {"staff login read by its e-mail", kEmployee, path({"employees", "emp"}), &staffLogin, true},
        {"staff login read by the account", kOwner, path({"employees", "emp"}), &staffLogin, true},
        {"staff login read by another", kStranger, path({"employees", "emp"}), &staffLogin, false},
        {"work session through its member", kStaff, path({"employee_sessions", "s1"}), &ownersSession, true},
        {"work session of another account's member", kStranger, path({"employee_sessions", "s1"}), &ownersSession,
         false},
        {"work session of an unknown member", kOwner, path({"employee_sessions", "s2"}), &orphanSession, false},
        {"shared template art", kStranger, path({"template_assets", "a1"}), &asset, true},
        {"below a member: its account", kStaff, path({"members", "m-owner", "notes", "n"}), &noOwner, true},
        {"below a member: not what the note claims", kStranger, path({"members", "m-owner", "notes", "n"}),
         &strangerMember, false},
        {"below a missing parent", kStranger, path({"members", "gone", "notes", "n"}), &strangerMember, false},
        // Below a collection with rules of its own, nothing is allowed that no rule names.
        {"below an invoice, a team member", kStaff, path({"invoices", "i-owner", "notes", "n"}), &noOwner, false},
        {"below an invoice, the owner", kOwner, path({"invoices", "i-owner", "notes", "n"}), &noOwner, false},
        {"below a company", kOwner, path({"companies", "c-owner", "notes", "n"}), &noOwner, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mayRead(c.caller, c.path, c.fields, kOwners), c.read) << c.what;
    }
}

TEST(SecurityRules, WritesMustKeepTheDocumentInTheCallersAccounts)
{
    const Map own{{"userId", "owner"}};
    const Map foreign{{"userId", "stranger"}};
    const auto members = path({"members", "m1"});
    // Both states count where they exist. Going from own to foreign fails for kOwner because of
    // the state after, and for kStranger because of the state before, although the result would
    // carry the stranger's own id.
    EXPECT_TRUE(mayWrite(kOwner, members, nullptr, &own, kOwners));
    EXPECT_TRUE(mayWrite(kStaff, members, &own, &own, kOwners));
    EXPECT_FALSE(mayWrite(kOwner, members, nullptr, &foreign, kOwners)) << "creating for another account";
    EXPECT_FALSE(mayWrite(kOwner, members, &own, &foreign, kOwners)) << "moving to another account";
    EXPECT_FALSE(mayWrite(kStranger, members, &own, &foreign, kOwners)) << "taking another account's document";
    EXPECT_FALSE(mayWrite(kStranger, members, &own, nullptr, kOwners)) << "deleting another account's document";
    EXPECT_TRUE(mayWrite(kOwner, members, &own, nullptr, kOwners));
    // Names owner both as the member and as the account. Either would be enough to read a
    // membership, but neither allows writing one.
    const Map grant{{"userId", "owner"}, {"accountId", "owner"}, {"status", "active"}};
    EXPECT_FALSE(mayWrite(kOwner, path({"memberships", "g"}), nullptr, &grant, kOwners)) << "no one grants itself";
    EXPECT_TRUE(mayWrite(kOwner, path({"users", "owner"}), nullptr, &own, kOwners));
    EXPECT_FALSE(mayWrite(kStaff, path({"users", "owner"}), &own, &own, kOwners));
    EXPECT_FALSE(mayWrite(kEmployee, path({"users", "owner"}), &own, &own, kOwners)) << "employees only read it";
    // The member decides here as well, before and after the write. m-owner leads to owner, one of
    // kEmployee's accounts, while m-stranger would take the session out of kOwner's accounts.
    const Map session{{"memberId", "m-owner"}};
    const Map movedSession{{"memberId", "m-stranger"}};
    EXPECT_TRUE(mayWrite(kEmployee, path({"employee_sessions", "s"}), nullptr, &session, kOwners));
    EXPECT_FALSE(mayWrite(kOwner, path({"employee_sessions", "s"}), &session, &movedSession, kOwners));
    // Carrying the caller's own userId does not help in this collection or in employees: even the
    // owner is refused there.
    EXPECT_FALSE(mayWrite(kOwner, path({"template_assets", "a"}), nullptr, &own, kOwners));
    EXPECT_FALSE(mayWrite(kOwner, path({"employees", "e"}), nullptr, &own, kOwners));
    // Below a member, the account of the parent decides, so kStaff may write a note. Below a
    // company or an invoice the write is refused although the parent belongs to owner.
    EXPECT_TRUE(mayWrite(kStaff, path({"members", "m-owner", "notes", "n"}), nullptr, &own, kOwners));
    EXPECT_FALSE(mayWrite(kEmployee, path({"companies", "c-owner", "notes", "n"}), nullptr, &own, kOwners))
        << "the desk below a company";
    EXPECT_FALSE(mayWrite(kOwner, path({"invoices", "i-owner", "notes", "n"}), nullptr, &own, kOwners));
}

TEST(SecurityRules, AKeyInTheAccountDocumentIsNeverReplacedByAClient)
{
    // The variants differ from this one in a single respect: renamed in the name, ownKey in the
    // API key, ownPem in the value nested inside privateKey, and keyless in having neither key.
    // The comparison therefore has to look into the nested map as well.
    const Map issued{{"name", "Ana"}, {"apiKey", "issued"}, {"privateKey", Map{{"pem", "issued-pem"}}}};
    const Map renamed{{"name", "Ana H."}, {"apiKey", "issued"}, {"privateKey", Map{{"pem", "issued-pem"}}}};
    const Map ownKey{{"name", "Ana"}, {"apiKey", "chosen"}, {"privateKey", Map{{"pem", "issued-pem"}}}};
    const Map ownPem{{"name", "Ana"}, {"apiKey", "issued"}, {"privateKey", Map{{"pem", "chosen"}}}};
    const Map keyless{{"name", "Ana"}};
    const auto account = path({"users", "owner"});
    // The state before decides: a key may be set where there is none, but one that exists must
    // come out of the write unchanged. Deleting has to be refused too, because the first row lets
    // a client create the document with a key of its own, and deleting first would turn that into
    // a replacement.
    const struct {
        const char* name;
        const Map* before;
        const Map* after;
        bool allowed;
    } cases[] = {
        {"creating the document with its own key", nullptr, &ownKey, true},
        {"adding a key to a document without one", &keyless, &ownKey, true},
        {"changing other fields", &issued, &renamed, true},
        {"replacing the API key", &issued, &ownKey, false},
        {"replacing the reader key", &issued, &ownPem, false},
        {"dropping the keys", &issued, &keyless, false},
        {"deleting the document that holds them", &issued, nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mayWrite(kOwner, account, c.before, c.after, kOwners), c.allowed) << c.name;
    }
    // The very change refused above passes one level down, in a note below the same user.
    EXPECT_TRUE(mayWrite(kOwner, path({"users", "owner", "notes", "n"}), &issued, &ownKey, kOwners))
        << "only the account document carries the keys";
}

// The false limits the query to this one collection instead of all collections of that name. A
// where of nullopt gives a query without any filter.
StructuredQuery queryWhere(const char* collection, std::optional<Filter> where)
{
    StructuredQuery query;
    query.from.push_back({collection, false});
    query.where = std::move(where);
    return query;
}

Filter equals(const char* field, firestore::Value value)
{
    return Filter::onField(FieldPath::parse(field), FieldOperator::equal, std::move(value));
}

TEST(SecurityRules, QueriesMustBeConstrainedToTheCallersAccounts)
{
    const auto scanEvents = path({"scan_events"});
    const Filter ownAndPass =
        Filter::composite(firestore::CompositeOperator::and_, {equals("userId", "owner"), equals("passId", "p1")});
    // Fatal on failure, because the next statement dereferences the optional and must not do so
    // when it is empty.
    ASSERT_TRUE(scopeQuery(kOwner, scanEvents, queryWhere("scan_events", ownAndPass), kOwners));
    // The scope reports the accounts the filters confine the query to; the extra condition on
    // passId neither adds nor removes one.
    EXPECT_EQ(scopeQuery(kOwner, scanEvents, queryWhere("scan_events", ownAndPass), kOwners)->userIds,
              std::vector<std::string>{"owner"});
    EXPECT_TRUE(scopeQuery(kStaff, scanEvents, queryWhere("scan_events", ownAndPass), kOwners)) << "team grant";
    EXPECT_FALSE(scopeQuery(kStranger, scanEvents, queryWhere("scan_events", ownAndPass), kOwners)) << "another userId";

    // Every account in the list must be one of the caller's. kStaff has both staff and owner,
    // while kOwner lacks staff, and that one entry is enough to refuse the query.
    const Filter inAccounts =
        Filter::onField(FieldPath::parse("userId"), FieldOperator::in, firestore::Array{"staff", "owner"});
    EXPECT_TRUE(scopeQuery(kStaff, scanEvents, queryWhere("scan_events", inAccounts), kOwners));
    EXPECT_FALSE(scopeQuery(kOwner, scanEvents, queryWhere("scan_events", inAccounts), kOwners));

    // With allDescendants the query covers every collection of this name at any depth, and it is
    // refused even though its filter names the caller's own account.
    StructuredQuery groupQuery = queryWhere("scan_events", equals("userId", "owner"));
    groupQuery.from.front().allDescendants = true;
    EXPECT_FALSE(scopeQuery(kOwner, scanEvents, groupQuery, kOwners));

    const auto memberships = path({"memberships"});
    // A membership has two ends, and a query may be confined by either: the member's userId, as
    // here, or the accountId that owner uses below.
    const Filter mine =
        Filter::composite(firestore::CompositeOperator::and_, {equals("userId", "staff"), equals("status", "active")});
    EXPECT_TRUE(scopeQuery(kStaff, memberships, queryWhere("memberships", mine), kOwners));
    EXPECT_FALSE(scopeQuery(kStranger, memberships, queryWhere("memberships", mine), kOwners));
    EXPECT_TRUE(scopeQuery(kOwner, memberships, queryWhere("memberships", equals("accountId", "owner")), kOwners));

    // Logins can be listed by the caller's own e-mail; the next check asks for somebody else's and
    // is refused.
    EXPECT_TRUE(
        scopeQuery(kEmployee, path({"employees"}), queryWhere("employees", equals("email", "emp@x.test")), kOwners));
    EXPECT_FALSE(
        scopeQuery(kEmployee, path({"employees"}), queryWhere("employees", equals("email", "boss@x.test")), kOwners));
    EXPECT_TRUE(scopeQuery(kStranger, path({"template_assets"}), queryWhere("template_assets", equals("active", true)),
                           kOwners));
    // The path already confines this query to the caller's own user document, so it needs no
    // filter. The users collection itself cannot be queried, not even with the caller's own
    // userId.
    EXPECT_TRUE(scopeQuery(kOwner, path({"users", "owner", "devices"}), queryWhere("devices", std::nullopt), kOwners));
    EXPECT_FALSE(scopeQuery(kOwner, path({"users"}), queryWhere("users", equals("userId", "owner")), kOwners));
    EXPECT_TRUE(scopeQuery(kOwner, path({"carts"}), queryWhere("carts", equals("userId", "owner")), kOwners));
    EXPECT_FALSE(scopeQuery(kStaff, path({"carts"}), queryWhere("carts", equals("userId", "owner")), kOwners))
        << "a team member never lists the owner's carts";
}

// Rules are not filters: a query is refused unless its own filters keep it inside what the caller may read,
// even when every document it would match is the caller's.
TEST(SecurityRules, AnUnconfinedQueryIsRefusedNotNarrowed)
{
    // Both branches name accounts of kStaff, yet the query is refused: a condition inside an OR
    // does not count as confinement, whatever its values.
    const Filter either =
        Filter::composite(firestore::CompositeOperator::or_, {equals("userId", "owner"), equals("userId", "staff")});
    // An empty list contains no foreign account, so testing its entries one by one would find
    // nothing to object to; it has to be refused for naming no account at all.
    const Filter noAccounts = Filter::onField(FieldPath::parse("userId"), FieldOperator::in, firestore::Array{});
    // The collection path includes any parent documents, since those can settle the matter: below
    // members/m-owner a query passes without a filter for the owner and fails for a stranger.
    struct Case {
        const char* what;
        const Caller& caller;
        std::vector<std::string> collection;
        std::optional<Filter> where;
        bool allowed;
    } cases[] = {
        {"passes by member only", kOwner, path({"passes"}), equals("memberId", "m-owner"), false},
        {"no filter at all", kOwner, path({"members"}), std::nullopt, false},
        {"accounts only inside an OR", kStaff, path({"scan_events"}), either, false},
        {"an empty list of accounts", kOwner, path({"passes"}), noAccounts, false},
        {"passes of the account and member", kOwner, path({"passes"}),
         Filter::composite(firestore::CompositeOperator::and_,
                           {equals("userId", "owner"), equals("memberId", "m-owner")}),
         true},
        {"sessions of an own member", kStaff, path({"employee_sessions"}), equals("memberId", "m-owner"), true},
        {"sessions of another account's member", kOwner, path({"employee_sessions"}), equals("memberId", "m-stranger"),
         false},
        {"sessions without a member", kOwner, path({"employee_sessions"}), equals("isActive", true), false},
        {"notes below an own member", kOwner, path({"members", "m-owner", "notes"}), std::nullopt, true},
        {"notes below another member", kStranger, path({"members", "m-owner", "notes"}), std::nullopt, false},
        {"notes below an own invoice", kOwner, path({"invoices", "i-owner", "notes"}), std::nullopt, false},
        {"staff logins by the caller's e-mail as typed and in lower case", kEmployee, path({"employees"}),
         Filter::onField(FieldPath::parse("email"), FieldOperator::in, firestore::Array{"Emp@X.test", "emp@x.test"}),
         true},
        {"staff logins by the caller's and another e-mail", kEmployee, path({"employees"}),
         Filter::onField(FieldPath::parse("email"), FieldOperator::in, firestore::Array{"emp@x.test", "boss@x.test"}),
         false},
    };
    for (const Case& c : cases) {
        // The query itself names only the last segment, so members/m-owner/notes becomes "notes";
        // the parents reach scopeQuery through the path argument.
        const std::string collection = c.collection.back();
        EXPECT_EQ(scopeQuery(c.caller, c.collection, queryWhere(collection.c_str(), c.where), kOwners).has_value(),
                  c.allowed)
            << c.what;
    }
}

TEST(SecurityRules, CompaniesAreTheOwnersAndTheirConnectionTheBackEnds)
{
    // Co-owner through the fifth value. kStaff also has owner among its accounts, but with an
    // admin grant in the sixth value, and the rows below show that this is not enough for
    // companies.
    const Caller ownerMember{"partner", "partner@x.test", {"partner", "owner"}, {}, {"owner"}, {}};
    const Map connect{{"livemode", false}, {"test", Map{{"connectedAccountId", "acct_1"}}}};
    const Map before{{"userId", "owner"}, {"stripeConnect", connect}, {"fiscalization", Map{{"isValid", true}}}};
    // Each variant is a copy of before with one change, so a row tests one rule. The edit goes
    // through the pointer that find returns, which relies on stripeConnect being present in
    // before.
    Map switched = before;
    switched.find("stripeConnect")->asMap().set("livemode", true);
    Map forged = before;
    // Adds a live connection with an account id chosen by the client, and leaves livemode and the
    // test connection alone.
    forged.find("stripeConnect")->asMap().set("live", firestore::Value(Map{{"connectedAccountId", "acct_x"}}));
    Map certificateRemoved = before;
    certificateRemoved.erase("fiscalization");
    Map certificateForged = before;
    // The summary goes from valid to not valid, so a change is refused even when it gains the
    // client nothing. Removing the whole entry is allowed, writing its contents is not.
    certificateForged.set("fiscalization", firestore::Value(Map{{"isValid", false}}));
    Map unlinked = before;
    unlinked.erase("stripeConnect");
    const auto company = path({"companies", "c"});
    // Within stripeConnect these rows let an owner change just the livemode flag; adding an
    // account or dropping the entry is refused. Each row starts from the same document, before.
    struct Case {
        const char* name;
        const Caller& caller;
        const Map* after;
        bool allowed;
    } cases[] = {
        {"owner switches the active mode", kOwner, &switched, true},
        {"an owner by membership too", ownerMember, &switched, true},
        {"a team member without the owner role", kStaff, &switched, false},
        {"a connected account written by a client", kOwner, &forged, false},
        {"the connection removed by a client", kOwner, &unlinked, false},
        {"the certificate removed", kOwner, &certificateRemoved, true},
        {"a certificate summary written by a client", kOwner, &certificateForged, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mayWrite(c.caller, company, &before, c.after, kOwners), c.allowed) << c.name;
    }
    EXPECT_TRUE(mayRead(kOwner, company, &before, kOwners));
    EXPECT_FALSE(mayRead(kStaff, company, &before, kOwners)) << "the companies grant is the owner's";
    // One query for two callers who both have owner among their accounts, so the different results
    // can only come from the owner role.
    const StructuredQuery owners = queryWhere("companies", equals("userId", "owner"));
    EXPECT_FALSE(scopeQuery(kStaff, path({"companies"}), owners, kOwners).has_value());
    EXPECT_TRUE(scopeQuery(ownerMember, path({"companies"}), owners, kOwners).has_value());
}

} // namespace
} // namespace merovin::sandbox
