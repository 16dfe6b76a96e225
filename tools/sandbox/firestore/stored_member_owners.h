#pragma once

#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/security_rules.h"

#include <map>

namespace merovin::sandbox {

// The account of a member, from the `userId` of its `members` document; remembered for the lifetime
// of this object (one request).
class StoredMemberOwners : public MemberOwners {
public:
    explicit StoredMemberOwners(DocumentStore& documents) : documents_(documents) {}
    std::optional<std::string> accountOfMember(const std::string& memberId) const override;

private:
    DocumentStore& documents_;
    mutable std::map<std::string, std::optional<std::string>> known_;
};

} // namespace merovin::sandbox
