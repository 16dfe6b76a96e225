/*
 * Keeps a member's lower-cased email in step with the email, editing the caller's map in place.
 */
#include "app/utils/member_email_lower.h"

#include <QString>

namespace merovin {

firestore::Map& withEmailLower(firestore::Map& member)
{
    const firestore::Value* email = member.find("email");
    if (!email) {
        return member;
    }
    const QString lower = email->isString() ? QString::fromStdString(email->asString()).trimmed().toLower() : QString();
    member.set("emailLower", lower.isEmpty() ? firestore::Value::deleteField() : firestore::Value(lower.toStdString()));
    return member;
}

} // namespace merovin
