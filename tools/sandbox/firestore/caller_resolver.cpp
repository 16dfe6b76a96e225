/*
 * Resolves an ID token to a caller and fills in the accounts that caller may act in. resolve first
 * asks verified for the uid and e-mail, then addGrants merges in what readGrants collects from two
 * collections. Both steps keep a memory: tokens by their text until they expire, grants by uid and
 * e-mail until the version of either collection changes.
 */
#include "tools/sandbox/firestore/caller_resolver.h"

namespace merovin::sandbox {

// Rebuilds the sets from the store but leaves the two version numbers alone; addGrants sets those
// once this has returned.
void CallerResolver::readGrants(const std::string& uid, const std::string& email, Grants& grants)
{
    grants.accounts.clear();
    grants.employers.clear();
    grants.owned.clear();
    grants.teamGrants.clear();
    const CandidateFilter filter{{{"userId", std::vector<std::string>{uid}, std::nullopt, std::nullopt}}};
    for (const StoredDocument& grant : documents_.candidates("memberships", filter)) {
        const firestore::Value* status = grant.fields.find("status");
        const firestore::Value* account = grant.fields.find("accountId");
        // A grant counts only when its status is the exact text "active" and it names a non-empty
        // account. Fields of another type are treated like missing ones.
        if (status && status->isString() && status->asString() == "active" && account && account->isString() &&
            !account->asString().empty()) {
            grants.accounts.insert(account->asString());
            const firestore::Value* role = grant.fields.find("role");
            TeamGrant team;
            if (role && role->isString()) {
                team.role = role->asString();
            }
            if (team.role == "owner") {
                grants.owned.insert(account->asString());
            }
            if (const firestore::Value* list = grant.fields.find("permissions"); list && list->isArray()) {
                for (const firestore::Value& permission : list->asArray()) {
                    if (permission.isString()) {
                        team.permissions.push_back(permission.asString());
                    }
                }
            }
            // A further active grant for the same account replaces this entry, so the map holds
            // one role and permission list per account.
            grants.teamGrants[account->asString()] = std::move(team);
        }
    }
    // An empty address means the token carried no verified one. Going on would match staff records
    // whose own email field is an empty string.
    if (email.empty()) {
        return;
    }
    // The whole collection is read without conditions because stored addresses may be in mixed
    // case, while the caller's is already in lower case; each is lowered before the comparison.
    for (const StoredDocument& record : documents_.candidates("employees", {})) {
        const firestore::Value* recordEmail = record.fields.find("email");
        const firestore::Value* employer = record.fields.find("mainUserId");
        if (recordEmail && recordEmail->isString() &&
            QString::fromStdString(recordEmail->asString()).toLower().toStdString() == email && employer &&
            employer->isString() && !employer->asString().empty()) {
            grants.accounts.insert(employer->asString());
            grants.employers.insert(employer->asString());
        }
    }
}

void CallerResolver::addGrants(Caller& caller)
{
    caller.accounts.insert(caller.uid);
    // The versions are taken before the grants are read. Should a collection change in between,
    // the entry keeps the older number and is read again on the next call.
    const std::int64_t memberships = documents_.collectionVersion("memberships");
    const std::int64_t employees = documents_.collectionVersion("employees");
    const auto key = std::make_pair(caller.uid, caller.email);
    auto it = grants_.find(key);
    if (it == grants_.end() || it->second.membershipsVersion != memberships ||
        it->second.employeesVersion != employees) {
        if (it == grants_.end()) {
            // The cap is checked only when a new key is about to be added, so refreshing a stale
            // entry never empties the map.
            if (grants_.size() >= kMaxRemembered) {
                grants_.clear();
            }
            it = grants_.emplace(key, Grants{}).first;
        }
        readGrants(caller.uid, caller.email, it->second);
        it->second.membershipsVersion = memberships;
        it->second.employeesVersion = employees;
    }
    caller.accounts.insert(it->second.accounts.begin(), it->second.accounts.end());
    caller.employers.insert(it->second.employers.begin(), it->second.employers.end());
    caller.owned.insert(it->second.owned.begin(), it->second.owned.end());
    caller.grants.insert(it->second.teamGrants.begin(), it->second.teamGrants.end());
}

std::optional<CallerResolver::VerifiedToken> CallerResolver::verified(const QByteArray& idToken)
{
    const auto seen = tokensSeen_.constFind(idToken);
    if (seen != tokensSeen_.cend()) {
        // The comparison is strict: a token that expires at second 1000 is already refused when
        // the clock shows 1000.
        if (seen->expiresAtS > tokens_.nowS()) {
            return *seen;
        }
        // The same token text cannot gain a later expiry, so it is refused without being verified
        // again.
        tokensSeen_.remove(idToken);
        return std::nullopt;
    }
    const IdTokenCheck check = tokens_.verifyIdToken(idToken);
    if (check.outcome != IdTokenCheck::Outcome::valid) {
        return std::nullopt;
    }
    VerifiedToken token;
    token.uid = check.uid.toStdString();
    // Only a verified address may claim staff records made out to it.
    if (jsonBool(check.claims, "email_verified", false)) {
        token.email = QString::fromStdString(jsonString(check.claims, "email", "")).toLower().toStdString();
    }
    token.expiresAtS = jsonInt(check.claims, "exp", 0);
    // At 4096 tokens the whole memory is dropped instead of single entries; a dropped token that
    // is still in use just goes through verification once more.
    if (static_cast<std::size_t>(tokensSeen_.size()) >= kMaxRemembered) {
        tokensSeen_.clear();
    }
    tokensSeen_.insert(idToken, token);
    return token;
}

CallerResolution CallerResolver::resolve(const QByteArray& idToken)
{
    CallerResolution resolution;
    // The outcome keeps its default, noToken, so callers can tell a request without credentials
    // from one whose token was refused.
    if (idToken.isEmpty()) {
        return resolution;
    }
    const std::optional<VerifiedToken> token = verified(idToken);
    if (!token) {
        resolution.outcome = CallerResolution::Outcome::badToken;
        return resolution;
    }
    resolution.outcome = CallerResolution::Outcome::signedIn;
    resolution.caller.uid = token->uid;
    resolution.caller.email = token->email;
    addGrants(resolution.caller);
    return resolution;
}

} // namespace merovin::sandbox
