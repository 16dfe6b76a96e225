#pragma once

#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/security_rules.h"

#include <map>

namespace merovin::sandbox {

// The account of a stored document (a member's `members` document, or any other) from its `userId`;
// remembered for the lifetime of this object (one request).
class StoredMemberOwners : public MemberOwners {
public:
    explicit StoredMemberOwners(DocumentStore& documents) : documents_(documents) {}
    std::optional<std::string> accountOfMember(const std::string& memberId) const override;
    std::optional<std::string> accountOfDocument(const std::string& documentPath) const override;

private:
    DocumentStore& documents_;
    mutable std::map<std::string, std::optional<std::string>> known_;
};

} // namespace merovin::sandbox
