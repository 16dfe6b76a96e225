/*
 * Turns a members document into a Member, keeping typed copies of four fields beside the complete
 * record.
 */
#include "app/models/member.h"

#include "app/models/document_fields.h"

namespace merovin {

Member Member::fromDocument(const QString& id, const firestore::Map& data)
{
    const DocumentFields fields("members", data);
    Member member;
    member.id = id;
    member.accountId = fields.text("userId");
    member.templateId = fields.text("templateId");
    member.name = fields.text("name");
    member.fullName = fields.text("fullName");
    member.record = data;
    // Set after the copy, so the document id replaces any stored `id`.
    member.record.set("id", id.toStdString());
    return member;
}

bool Member::belongsTo(const std::optional<QString>& account) const
{
    // Two absent accounts do not match.
    return account && accountId && *accountId == *account;
}

} // namespace merovin
