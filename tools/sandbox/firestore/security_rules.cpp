#include "tools/sandbox/firestore/security_rules.h"

#include "tools/sandbox/firestore/query_conjuncts.h"

#include <algorithm>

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

} // namespace

CollectionGuard guardOf(const std::vector<std::string>& pathSegments)
{
    if (pathSegments.empty()) {
        return CollectionGuard::business;
    }
    const std::string& top = pathSegments.front();
    const bool topLevel = pathSegments.size() <= 2;
    if (top == "users" || top == "carts") {
        return CollectionGuard::ownerByPath;
    }
    if (top == "memberships" && topLevel) {
        return CollectionGuard::memberships;
    }
    if (top == "employees" && topLevel) {
        return CollectionGuard::employees;
    }
    if (top == "template_assets" && topLevel) {
        return CollectionGuard::sharedReadOnly;
    }
    if (top == "employee_sessions" && topLevel) {
        return CollectionGuard::byMember;
    }
    return CollectionGuard::business;
}

bool mayRead(const Caller& caller, const std::vector<std::string>& path, const firestore::Map* fields,
             const MemberOwners& owners)
{
    switch (guardOf(path)) {
    case CollectionGuard::ownerByPath:
        if (path.size() < 2) {
            return false;
        }
        if (path[1] == caller.uid) {
            return true;
        }
        // An employee session reads its employer's account document.
        return path[0] == "users" && path.size() == 2 && caller.employers.count(path[1]) > 0;
    case CollectionGuard::memberships:
        return stringField(fields, "userId") == caller.uid || stringField(fields, "accountId") == caller.uid;
    case CollectionGuard::employees:
        return fields && isEmployeeRecordOf(caller, path, fields);
    case CollectionGuard::sharedReadOnly:
        return true;
    case CollectionGuard::byMember:
        return memberAccess(caller, fields, owners);
    case CollectionGuard::business:
        return inAccount(caller, stringField(fields, "userId"));
    }
    return false;
}

bool mayWrite(const Caller& caller, const std::vector<std::string>& path, const firestore::Map* before,
              const firestore::Map* after, const MemberOwners& owners)
{
    switch (guardOf(path)) {
    case CollectionGuard::ownerByPath:
        return path.size() >= 2 && path[1] == caller.uid;
    case CollectionGuard::memberships:
    case CollectionGuard::employees:
    case CollectionGuard::sharedReadOnly:
        return false;
    case CollectionGuard::byMember:
        return (before || after) && (!before || memberAccess(caller, before, owners)) &&
               (!after || memberAccess(caller, after, owners));
    case CollectionGuard::business:
        return (before || after) && (!before || inAccount(caller, stringField(before, "userId"))) &&
               (!after || inAccount(caller, stringField(after, "userId")));
    }
    return false;
}

std::optional<QueryScope> scopeQuery(const Caller& caller, const std::vector<std::string>& collectionPath,
                                     const firestore::StructuredQuery& query)
{
    for (const auto& selector : query.from) {
        if (selector.allDescendants) {
            return std::nullopt;
        }
    }
    QueryScope scope;
    scope.guard = guardOf(collectionPath);
    switch (scope.guard) {
    case CollectionGuard::ownerByPath:
        if (collectionPath.size() >= 2 && collectionPath[1] == caller.uid) {
            return scope;
        }
        return std::nullopt;
    case CollectionGuard::memberships:
        if (requiresOnly(query.where, "userId", caller.uid) || requiresOnly(query.where, "accountId", caller.uid)) {
            return scope;
        }
        return std::nullopt;
    case CollectionGuard::employees:
        if ((!caller.email.empty() && requiresOnly(query.where, "email", caller.email)) ||
            requiresOnly(query.where, "mainUserId", caller.uid)) {
            return scope;
        }
        return std::nullopt;
    case CollectionGuard::sharedReadOnly:
    case CollectionGuard::byMember:
        return scope;
    case CollectionGuard::business: {
        const auto accounts = requiredStrings(query.where, "userId");
        if (!accounts) {
            scope.userIds.assign(caller.accounts.begin(), caller.accounts.end());
            return scope;
        }
        for (const std::string& account : *accounts) {
            if (!caller.mayActIn(account)) {
                return std::nullopt;
            }
        }
        scope.userIds = *accounts;
        return scope;
    }
    }
    return std::nullopt;
}

} // namespace merovin::sandbox
