#include "tools/sandbox/firestore/stored_member_owners.h"

namespace merovin::sandbox {

std::optional<std::string> StoredMemberOwners::accountOfMember(const std::string& memberId) const
{
    if (memberId.empty() || memberId.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const auto known = known_.find(memberId);
    if (known != known_.end()) {
        return known->second;
    }
    std::optional<std::string> account;
    if (const auto member = documents_.get("members/" + memberId)) {
        const firestore::Value* userId = member->fields.find("userId");
        if (userId && userId->isString()) {
            account = userId->asString();
        }
    }
    known_.emplace(memberId, account);
    return account;
}

} // namespace merovin::sandbox
