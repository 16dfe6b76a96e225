#pragma once

#include "platform/firebase/firestore/structured_query.h"
#include "platform/json/document_value.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace merovin::sandbox {

// The role and explicit permissions of an active team membership.
struct TeamGrant {
    std::string role;
    std::vector<std::string> permissions;
};

// The signed-in caller: its uid, its token's e-mail (lower case), and every account it may act in: its
// own, those that granted it an active team membership (`memberships`), and those whose `employees`
// record names its e-mail (`employers`, a subset of `accounts`).
struct Caller {
    std::string uid;
    std::string email;
    std::set<std::string> accounts;
    std::set<std::string> employers;
    // The accounts it owns: its own and those of its memberships with the owner role.
    std::set<std::string> owned;
    // The membership of each account it acts in as a team member, by account.
    std::map<std::string, TeamGrant> grants;

    bool mayActIn(const std::string& account) const { return accounts.count(account) > 0; }
    bool owns(const std::string& account) const { return account == uid || owned.count(account) > 0; }
    // A staff login of `account` that does not own it.
    bool atDesk(const std::string& account) const { return employers.count(account) > 0 && !owns(account); }
    // Whether it may do `permission` in `account`: always in an account it owns, at the desk (a staff login
    // works in owner mode) the desk's work, else as its team membership's role and list allow.
    bool mayDo(const std::string& account, const std::string& permission) const;
    // Whether one of `permissions` is allowed; an empty list asks for nothing beyond acting in the account.
    bool mayDoAny(const std::string& account, const std::vector<std::string>& permissions) const;
};

// Answers which account a stored document belongs to (its `userId`): a member, for collections owned
// through a member, or the top-level parent of a document below another document.
class MemberOwners {
public:
    virtual ~MemberOwners() = default;
    virtual std::optional<std::string> accountOfMember(const std::string& memberId) const = 0;
    // `documentPath`: "{collection}/{id}".
    virtual std::optional<std::string> accountOfDocument(const std::string& documentPath) const = 0;
};

// How a collection is guarded, by the first segment of a path.
enum class CollectionGuard {
    ownerByPath,    // users/{uid}/**, carts/{uid}/**: only uid (users/{uid} itself also by its employees)
    memberships,    // team grants: read by the member (userId) or the account (accountId); no client writes
    employees,      // staff logins: read by the staff member (email or id) or the account (mainUserId); no writes
    sharedReadOnly, // template_assets: read by every signed-in caller; no client writes
    backEndOnly,    // team_invitations: kept by the app API; no client reads or writes
    byMember,       // employee_sessions: owned by the account of the member in `memberId`
    byParent,       // below another document (a/{id}/b/...): the account of the top-level parent a/{id}
    business,       // everything else: the account in the document's userId field, or one acting in it
};

CollectionGuard guardOf(const std::vector<std::string>& pathSegments);

// `fields` nullptr: the document does not exist.
bool mayRead(const Caller& caller, const std::vector<std::string>& documentPath, const firestore::Map* fields,
             const MemberOwners& owners);
// before / after nullptr: the document is missing before, or deleted by, the write.
bool mayWrite(const Caller& caller, const std::vector<std::string>& documentPath, const firestore::Map* before,
              const firestore::Map* after, const MemberOwners& owners);

// A query allowed by the rules. Results are still checked one by one with mayRead.
struct QueryScope {
    CollectionGuard guard = CollectionGuard::business;
    // Business: the accounts of the query's own userId filter.
    std::vector<std::string> userIds;
};

// `collectionPath` is the path of the queried collection below the documents root. Rules are not filters:
// a query whose filters do not confine its results to documents the caller may read is refused (nullopt),
// as are collection-group queries. A business query names its accounts (userId == / in), a query of
// sessions its members, a query below a document runs in that document's account.
std::optional<QueryScope> scopeQuery(const Caller& caller, const std::vector<std::string>& collectionPath,
                                     const firestore::StructuredQuery& query, const MemberOwners& owners);

} // namespace merovin::sandbox
