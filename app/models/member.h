#pragma once

#include "app/models/member_record.h"

#include <QString>
#include <optional>

namespace merovin {

// One members document as the member pages read it: its id, the account that holds it, the template it
// enrolled through, the names the pages show, and every field (the enrolment form's own included) with `id`
// set to the document id.
struct Member {
    QString id;
    std::optional<QString> accountId; // `userId`
    std::optional<QString> templateId;
    std::optional<QString> name;
    std::optional<QString> fullName;
    MemberRecord record;

    // Reads a members document strictly: a `userId`, `templateId`, `name` or `fullName` that is not a text is
    // a DocumentFormatError naming the field.
    static Member fromDocument(const QString& id, const firestore::Map& data);
    // Whether the member belongs to the account `account` (none: nobody's).
    bool belongsTo(const std::optional<QString>& account) const;
    // The name, else the full name; none without either.
    std::optional<QString> nameOrFullName() const { return name ? name : fullName; }
};

} // namespace merovin
