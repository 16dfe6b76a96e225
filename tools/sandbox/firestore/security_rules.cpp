#include "tools/sandbox/firestore/security_rules.h"

#include "tools/sandbox/firestore/query_conjuncts.h"
#include "tools/sandbox/firestore/team_permissions.h"
#include "tools/sandbox/firestore/write_permissions.h"

#include <algorithm>
#include <array>

namespace merovin::sandbox {

namespace {

std::optional<std::string> stringField(const firestore::Map* fields, const char* name)
{
    if (!fields) {
        return std::nullopt;
    }
    const firestore::Value* value = fields->find(name);
    return value && value->isString() ? std::optional<std::string>(value->asString()) : std::nullopt;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool inAccount(const Caller& caller, const std::optional<std::string>& account)
{
    return account && caller.mayActIn(*account);
}

bool memberAccess(const Caller& caller, const firestore::Map* fields, const MemberOwners& owners)
{
    const auto member = stringField(fields, "memberId");
    return member && inAccount(caller, owners.accountOfMember(*member));
}

bool isEmployeeRecordOf(const Caller& caller, const std::vector<std::string>& path, const firestore::Map* fields)
{
    const auto email = stringField(fields, "email");
    return (path.size() == 2 && path[1] == caller.uid) ||
           (!caller.email.empty() && email && lower(*email) == caller.email) ||
           stringField(fields, "mainUserId") == caller.uid;
}

bool requiresOnly(const std::optional<firestore::Filter>& where, const std::string& field, const std::string& value)
{
    const auto values = requiredStrings(where, field);
    return values && values->size() == 1 && values->front() == value;
}

using Path = std::vector<std::string>;

// users/{uid}/**: only uid. The account document users/{uid} is also read by its staff logins.
bool readOwnPath(const Caller& caller, const Path& path, const firestore::Map*, const MemberOwners&)
{
    return path.size() >= 2 && path[1] == caller.uid;
}

bool readUsers(const Caller& caller, const Path& path, const firestore::Map* fields, const MemberOwners& owners)
{
    return readOwnPath(caller, path, fields, owners) || (path.size() == 2 && caller.employers.count(path[1]) > 0);
}

bool writeOwnPath(const Caller& caller, const Path& path, const firestore::Map*, const firestore::Map*,
                  const MemberOwners&)
{
    return path.size() >= 2 && path[1] == caller.uid;
}

// carts/{uid}_active: only uid.
bool ownCart(const Caller& caller, const Path& path)
{
    return path.size() == 2 && !caller.uid.empty() && path[1] == caller.uid + "_active";
}

// A query of carts names the caller alone (userId ==); its rows are still read one by one.
std::optional<QueryScope> queryOwnCarts(const Caller& caller, const Path&, const firestore::StructuredQuery& query,
                                        const MemberOwners&)
{
    const auto users = requiredStrings(query.where, "userId");
    if (caller.uid.empty() || !users || users->size() != 1 || users->front() != caller.uid) {
        return std::nullopt;
    }
    return QueryScope{CollectionGuard::ownerByPath, {}};
}

bool readCart(const Caller& caller, const Path& path, const firestore::Map*, const MemberOwners&)
{
    return ownCart(caller, path);
}

bool writeCart(const Caller& caller, const Path& path, const firestore::Map*, const firestore::Map*,
               const MemberOwners&)
{
    return ownCart(caller, path);
}

// users/{uid}: its owner writes it, but a key it already holds (issued by the server, or the client's own
// first one) stays as it is: no client write replaces or removes it.
bool writeUsers(const Caller& caller, const Path& path, const firestore::Map* before, const firestore::Map* after,
                const MemberOwners& owners)
{
    if (!writeOwnPath(caller, path, before, after, owners)) {
        return false;
    }
    if (path.size() != 2 || !before) {
        return true;
    }
    for (const char* key : {"apiKey", "privateKey"}) {
        const firestore::Value* held = before->find(key);
        if (!held || held->isNull()) {
            continue;
        }
        const firestore::Value* written = after ? after->find(key) : nullptr;
        if (!written || !(*written == *held)) {
            return false;
        }
    }
    return true;
}

std::optional<QueryScope> queryOwnPath(const Caller& caller, const Path& collectionPath,
                                       const firestore::StructuredQuery&, const MemberOwners&)
{
    if (collectionPath.size() >= 2 && collectionPath[1] == caller.uid) {
        return QueryScope{};
    }
    return std::nullopt;
}

bool writeNever(const Caller&, const Path&, const firestore::Map*, const firestore::Map*, const MemberOwners&)
{
    return false;
}

// memberships: read by the member (userId) or the account (accountId).
bool readMembership(const Caller& caller, const Path&, const firestore::Map* fields, const MemberOwners&)
{
    return stringField(fields, "userId") == caller.uid || stringField(fields, "accountId") == caller.uid;
}

std::optional<QueryScope> queryMemberships(const Caller& caller, const Path&, const firestore::StructuredQuery& query,
                                           const MemberOwners&)
{
    if (requiresOnly(query.where, "userId", caller.uid) || requiresOnly(query.where, "accountId", caller.uid)) {
        return QueryScope{};
    }
    return std::nullopt;
}

// employees: read by the staff member (document id or email) or the account (mainUserId).
bool readEmployee(const Caller& caller, const Path& path, const firestore::Map* fields, const MemberOwners&)
{
    return fields && isEmployeeRecordOf(caller, path, fields);
}

// Every e-mail the query allows is the caller's, however written (the records are read without regard to case).
bool requiresOnlyTheCallersEmail(const Caller& caller, const std::optional<firestore::Filter>& where)
{
    const auto emails = requiredStrings(where, "email");
    return !caller.email.empty() && emails && !emails->empty() &&
           std::all_of(emails->begin(), emails->end(),
                       [&caller](const std::string& email) { return lower(email) == caller.email; });
}

std::optional<QueryScope> queryEmployees(const Caller& caller, const Path&, const firestore::StructuredQuery& query,
                                         const MemberOwners&)
{
    if (requiresOnlyTheCallersEmail(caller, query.where) || requiresOnly(query.where, "mainUserId", caller.uid)) {
        return QueryScope{};
    }
    return std::nullopt;
}

// template_assets: shared art, read by every signed-in caller.
bool readAlways(const Caller&, const Path&, const firestore::Map*, const MemberOwners&)
{
    return true;
}

std::optional<QueryScope> queryAlways(const Caller&, const Path&, const firestore::StructuredQuery&,
                                      const MemberOwners&)
{
    return QueryScope{};
}

// Kept by the back end alone: no client reads or queries.
bool readNever(const Caller&, const Path&, const firestore::Map*, const MemberOwners&)
{
    return false;
}

std::optional<QueryScope> queryNever(const Caller&, const Path&, const firestore::StructuredQuery&, const MemberOwners&)
{
    return std::nullopt;
}

// employee_sessions: the account of the member in memberId.
bool readByMember(const Caller& caller, const Path&, const firestore::Map* fields, const MemberOwners& owners)
{
    return memberAccess(caller, fields, owners);
}

// A query of sessions names its members (memberId == / in), each of an account the caller acts in.
std::optional<QueryScope> queryByMember(const Caller& caller, const Path&, const firestore::StructuredQuery& query,
                                        const MemberOwners& owners)
{
    const auto members = requiredStrings(query.where, "memberId");
    if (!members || members->empty()) {
        return std::nullopt;
    }
    for (const std::string& member : *members) {
        if (!inAccount(caller, owners.accountOfMember(member))) {
            return std::nullopt;
        }
    }
    return QueryScope{};
}

bool writeByMember(const Caller& caller, const Path& path, const firestore::Map* before, const firestore::Map* after,
                   const MemberOwners& owners)
{
    const std::vector<std::string> needed = writePermissions(path.front(), before, after);
    const auto allowed = [&](const firestore::Map* fields) {
        const auto member = stringField(fields, "memberId");
        const auto account = member ? owners.accountOfMember(*member) : std::nullopt;
        return account && caller.mayDoAny(*account, needed);
    };
    return (before || after) && (!before || allowed(before)) && (!after || allowed(after));
}

// Every other collection: the account in the document's userId, before and after a write.
bool readBusiness(const Caller& caller, const Path&, const firestore::Map* fields, const MemberOwners&)
{
    return inAccount(caller, stringField(fields, "userId"));
}

// A team member also needs the permission its role gives the write.
bool writeBusiness(const Caller& caller, const Path& path, const firestore::Map* before, const firestore::Map* after,
                   const MemberOwners&)
{
    const std::vector<std::string> needed = writePermissions(path.front(), before, after);
    const auto allowed = [&](const firestore::Map* fields) {
        const auto account = stringField(fields, "userId");
        return account && caller.mayDoAny(*account, needed);
    };
    return (before || after) && (!before || allowed(before)) && (!after || allowed(after));
}

// Rules are not filters: a query must name its accounts (userId == / in), each one the caller acts in.
std::optional<QueryScope> queryBusiness(const Caller& caller, const Path&, const firestore::StructuredQuery& query,
                                        const MemberOwners&)
{
    QueryScope scope;
    const auto accounts = requiredStrings(query.where, "userId");
    if (!accounts || accounts->empty()) {
        return std::nullopt;
    }
    for (const std::string& account : *accounts) {
        if (!caller.mayActIn(account)) {
            return std::nullopt;
        }
    }
    scope.userIds = *accounts;
    return scope;
}

// invoices and refunds: the account's owners and the team members the role gives the invoices
// ("billing.view"); never the desk.
bool readInvoice(const Caller& caller, const Path&, const firestore::Map* fields, const MemberOwners&)
{
    const auto account = stringField(fields, "userId");
    return account && caller.mayDo(*account, "billing.view");
}

std::optional<QueryScope> queryInvoices(const Caller& caller, const Path& collectionPath,
                                        const firestore::StructuredQuery& query, const MemberOwners& owners)
{
    std::optional<QueryScope> scope = queryBusiness(caller, collectionPath, query, owners);
    if (scope) {
        for (const std::string& account : scope->userIds) {
            if (!caller.mayDo(account, "billing.view")) {
                return std::nullopt;
            }
        }
    }
    return scope;
}

// companies: read by the account's owners and its staff logins (which work in owner mode), written by its
// owners alone, never by a team member. A client may change of stripeConnect only livemode, and of fiscalization only its removal; the rest of both
// is the back end's.
bool managesCompanies(const Caller& caller, const std::string& account)
{
    return caller.owns(account) || caller.employers.count(account) > 0;
}

bool readCompany(const Caller& caller, const Path&, const firestore::Map* fields, const MemberOwners&)
{
    const auto account = stringField(fields, "userId");
    return account && managesCompanies(caller, *account);
}

const firestore::Value* fieldOf(const firestore::Map* fields, const char* name)
{
    return fields ? fields->find(name) : nullptr;
}

bool sameValue(const firestore::Value* a, const firestore::Value* b)
{
    return (!a && !b) || (a && b && *a == *b);
}

// stripeConnect without livemode.
std::optional<firestore::Map> connectionWithoutMode(const firestore::Map* fields)
{
    const firestore::Value* connect = fieldOf(fields, "stripeConnect");
    if (!connect || !connect->isMap()) {
        return std::nullopt;
    }
    firestore::Map rest = connect->asMap();
    rest.erase("livemode");
    return rest;
}

bool writeCompany(const Caller& caller, const Path&, const firestore::Map* before, const firestore::Map* after,
                  const MemberOwners&)
{
    const auto owned = [&caller](const firestore::Map* fields) {
        const auto account = stringField(fields, "userId");
        return account && caller.owns(*account);
    };
    if ((!before && !after) || (before && !owned(before)) || (after && !owned(after))) {
        return false;
    }
    if (!before || !after) {
        return true;
    }
    const firestore::Value* certificate = fieldOf(after, "fiscalization");
    if (certificate && !sameValue(certificate, fieldOf(before, "fiscalization"))) {
        return false;
    }
    const auto connectBefore = connectionWithoutMode(before);
    const auto connectAfter = connectionWithoutMode(after);
    const bool emptyBefore = !connectBefore || connectBefore->empty();
    const bool emptyAfter = !connectAfter || connectAfter->empty();
    return (emptyBefore && emptyAfter) || (connectBefore && connectAfter && *connectBefore == *connectAfter);
}

std::optional<QueryScope> queryCompanies(const Caller& caller, const Path&, const firestore::StructuredQuery& query,
                                         const MemberOwners&)
{
    QueryScope scope;
    const auto accounts = requiredStrings(query.where, "userId");
    if (!accounts || accounts->empty()) {
        return std::nullopt;
    }
    for (const std::string& account : *accounts) {
        if (!managesCompanies(caller, account)) {
            return std::nullopt;
        }
    }
    scope.userIds = *accounts;
    return scope;
}

// Below another document: the account of the top-level parent, whatever the document itself says.
bool inParentAccount(const Caller& caller, const Path& path, const MemberOwners& owners)
{
    return path.size() > 2 && inAccount(caller, owners.accountOfDocument(path[0] + "/" + path[1]));
}

bool readByParent(const Caller& caller, const Path& path, const firestore::Map*, const MemberOwners& owners)
{
    return inParentAccount(caller, path, owners);
}

// A write below a document changes that document.
bool writeByParent(const Caller& caller, const Path& path, const firestore::Map* before, const firestore::Map* after,
                   const MemberOwners& owners)
{
    if (!(before || after) || path.size() <= 2) {
        return false;
    }
    const auto account = owners.accountOfDocument(path[0] + "/" + path[1]);
    return account && caller.mayDoAny(*account, updatePermissions(path[0]));
}

// The path fixes the parent: its account must be one the caller acts in.
std::optional<QueryScope> queryByParent(const Caller& caller, const Path& collectionPath,
                                        const firestore::StructuredQuery&, const MemberOwners& owners)
{
    if (!inParentAccount(caller, collectionPath, owners)) {
        return std::nullopt;
    }
    return QueryScope{};
}

// The rules of one collection, named by the first segment of a path.
// What holds below the documents of a collection.
enum class Below {
    same,   // the collection's own rules
    parent, // the parent's account and update permission
    denied, // nothing: no rule names it
};

struct CollectionRules {
    const char* collection;
    Below below;
    CollectionGuard guard;
    bool (*read)(const Caller&, const Path&, const firestore::Map* fields, const MemberOwners&);
    bool (*write)(const Caller&, const Path&, const firestore::Map* before, const firestore::Map* after,
                  const MemberOwners&);
    std::optional<QueryScope> (*query)(const Caller&, const Path& collectionPath, const firestore::StructuredQuery&,
                                       const MemberOwners&);
};

constexpr CollectionRules kBusinessRules{"",           Below::parent, CollectionGuard::business,
                                         readBusiness, writeBusiness, queryBusiness};
constexpr CollectionRules kParentRules{"",           Below::same,   CollectionGuard::byParent,
                                       readByParent, writeByParent, queryByParent};
constexpr CollectionRules kDeniedRules{"",        Below::same, CollectionGuard::backEndOnly,
                                       readNever, writeNever,  queryNever};

constexpr std::array kCollectionRules{
    CollectionRules{"users", Below::same, CollectionGuard::ownerByPath, readUsers, writeUsers, queryOwnPath},
    CollectionRules{"carts", Below::parent, CollectionGuard::ownerByPath, readCart, writeCart, queryOwnCarts},
    // Invoices and their cancellations are issued by the back end only.
    CollectionRules{"invoices", Below::denied, CollectionGuard::business, readInvoice, writeNever, queryInvoices},
    CollectionRules{"refunds", Below::denied, CollectionGuard::business, readInvoice, writeNever, queryInvoices},
    CollectionRules{"memberships", Below::denied, CollectionGuard::memberships, readMembership, writeNever,
                    queryMemberships},
    CollectionRules{"employees", Below::denied, CollectionGuard::employees, readEmployee, writeNever, queryEmployees},
    CollectionRules{"template_assets", Below::denied, CollectionGuard::sharedReadOnly, readAlways, writeNever,
                    queryAlways},
    // Door terminals are registered by the back end only.
    CollectionRules{"terminals", Below::denied, CollectionGuard::business, readBusiness, writeNever, queryBusiness},
    // The sandbox's simulated door controllers, kept by its terminal API.
    CollectionRules{"terminal_controllers", Below::denied, CollectionGuard::business, readBusiness, writeNever,
                    queryBusiness},
    CollectionRules{"companies", Below::denied, CollectionGuard::business, readCompany, writeCompany, queryCompanies},
    // Team invitations are kept by the team endpoints only.
    CollectionRules{"team_invitations", Below::denied, CollectionGuard::backEndOnly, readNever, writeNever, queryNever},
    CollectionRules{"employee_sessions", Below::denied, CollectionGuard::byMember, readByMember, writeByMember,
                    queryByMember},
};

const CollectionRules& rulesOf(const Path& path)
{
    if (!path.empty()) {
        for (const CollectionRules& rules : kCollectionRules) {
            if (path.front() != rules.collection) {
                continue;
            }
            if (path.size() <= 2 || rules.below == Below::same) {
                return rules;
            }
            return rules.below == Below::parent ? kParentRules : kDeniedRules;
        }
    }
    return path.size() > 2 ? kParentRules : kBusinessRules;
}

} // namespace

bool Caller::mayDo(const std::string& account, const std::string& permission) const
{
    if (!mayActIn(account)) {
        return false;
    }
    if (owns(account)) {
        return true;
    }
    if (atDesk(account)) {
        return deskMay(permission);
    }
    const auto grant = grants.find(account);
    return grant != grants.end() && teamMemberMay(grant->second.role, grant->second.permissions, permission);
}

bool Caller::mayDoAny(const std::string& account, const std::vector<std::string>& permissions) const
{
    if (permissions.empty()) {
        return mayActIn(account);
    }
    return std::any_of(permissions.begin(), permissions.end(),
                       [&](const std::string& permission) { return mayDo(account, permission); });
}

CollectionGuard guardOf(const std::vector<std::string>& pathSegments)
{
    return rulesOf(pathSegments).guard;
}

bool mayRead(const Caller& caller, const std::vector<std::string>& path, const firestore::Map* fields,
             const MemberOwners& owners)
{
    return rulesOf(path).read(caller, path, fields, owners);
}

bool mayWrite(const Caller& caller, const std::vector<std::string>& path, const firestore::Map* before,
              const firestore::Map* after, const MemberOwners& owners)
{
    return rulesOf(path).write(caller, path, before, after, owners);
}

std::optional<QueryScope> scopeQuery(const Caller& caller, const std::vector<std::string>& collectionPath,
                                     const firestore::StructuredQuery& query, const MemberOwners& owners)
{
    for (const auto& selector : query.from) {
        if (selector.allDescendants) {
            return std::nullopt;
        }
    }
    const CollectionRules& rules = rulesOf(collectionPath);
    std::optional<QueryScope> scope = rules.query(caller, collectionPath, query, owners);
    if (scope) {
        scope->guard = rules.guard;
    }
    return scope;
}

} // namespace merovin::sandbox
