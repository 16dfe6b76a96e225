#include "tools/sandbox/firestore/stored_member_owners.h"

namespace merovin::sandbox {

std::optional<std::string> StoredMemberOwners::accountOfMember(const std::string& memberId) const
{
    if (memberId.empty() || memberId.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const auto known = m_known.find(memberId);
    if (known != m_known.end()) {
        return known->second;
    }
    std::optional<std::string> account;
    if (const auto member = m_documents.get("members/" + memberId)) {
        const firestore::Value* userId = member->fields.find("userId");
        if (userId && userId->isString()) {
            account = userId->asString();
        }
    }
    m_known.emplace(memberId, account);
    return account;
}

} // namespace merovin::sandbox
