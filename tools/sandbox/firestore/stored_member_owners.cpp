/*
 * Finds the userId of a stored document, with member ids turned into members/ paths so that both
 * look-ups share one cache.
 */
#include "tools/sandbox/firestore/stored_member_owners.h"

namespace merovin::sandbox {

std::optional<std::string> StoredMemberOwners::accountOfMember(const std::string& memberId) const
{
    // With a slash, "a/b/c" would name members/a/b/c, a document below a member.
    if (memberId.empty() || memberId.find('/') != std::string::npos) {
        return std::nullopt;
    }
    return accountOfDocument("members/" + memberId);
}

std::optional<std::string> StoredMemberOwners::accountOfDocument(const std::string& documentPath) const
{
    const auto known = known_.find(documentPath);
    if (known != known_.end()) {
        return known->second;
    }
    std::optional<std::string> account;
    if (const auto document = documents_.get(documentPath)) {
        const firestore::Value* userId = document->fields.find("userId");
        if (userId && userId->isString()) {
            account = userId->asString();
        }
    }
    // Caches nullopt too, so a missing document or a non-string userId costs one store read.
    known_.emplace(documentPath, account);
    return account;
}

} // namespace merovin::sandbox
