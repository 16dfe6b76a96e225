#include "tools/sandbox/firestore/caller_resolver.h"

namespace merovin::sandbox {

void CallerResolver::addGrants(Caller& caller)
{
    const std::string& uid = caller.uid;
    caller.accounts.insert(uid);
    const CandidateFilter filter{{{"userId", std::vector<std::string>{uid}, std::nullopt, std::nullopt}}};
    for (const StoredDocument& grant : documents_.candidates("memberships", filter)) {
        const firestore::Value* status = grant.fields.find("status");
        const firestore::Value* account = grant.fields.find("accountId");
        if (status && status->isString() && status->asString() == "active" && account && account->isString() &&
            !account->asString().empty()) {
            caller.accounts.insert(account->asString());
        }
    }
    if (caller.email.empty()) {
        return;
    }
    for (const StoredDocument& record : documents_.candidates("employees", {})) {
        const firestore::Value* email = record.fields.find("email");
        const firestore::Value* employer = record.fields.find("mainUserId");
        if (email && email->isString() &&
            QString::fromStdString(email->asString()).toLower().toStdString() == caller.email && employer &&
            employer->isString() && !employer->asString().empty()) {
            caller.accounts.insert(employer->asString());
            caller.employers.insert(employer->asString());
        }
    }
}

CallerResolution CallerResolver::resolve(const QByteArray& idToken)
{
    CallerResolution resolution;
    if (idToken.isEmpty()) {
        return resolution;
    }
    const IdTokenCheck check = tokens_.verifyIdToken(idToken);
    if (check.outcome != IdTokenCheck::Outcome::valid) {
        resolution.outcome = CallerResolution::Outcome::badToken;
        return resolution;
    }
    resolution.outcome = CallerResolution::Outcome::signedIn;
    resolution.caller.uid = check.uid.toStdString();
    // Only a verified address may claim staff records made out to it.
    if (jsonBool(check.claims, "email_verified", false)) {
        resolution.caller.email = QString::fromStdString(jsonString(check.claims, "email", "")).toLower().toStdString();
    }
    addGrants(resolution.caller);
    return resolution;
}

} // namespace merovin::sandbox
