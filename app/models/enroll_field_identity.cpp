/*
 * Works out which form entries stand for a member's name, e-mail or phone and builds the list of
 * fields to show. Entries are taken in order in one pass that tracks two things: the ids in use
 * and the identities given out. Each identity goes to one field at most and no trimmed id appears
 * twice, so earlier entries win over later ones.
 */
#include "app/models/enroll_field_identity.h"

#include <set>

namespace merovin {

namespace {

QString trimmedText(const FormField& field, const char* key)
{
    const std::optional<QString> text = recordString(field, key);
    return text ? text->trimmed() : QString();
}

const char* typeOf(EnrollIdentity identity)
{
    switch (identity) {
    case EnrollIdentity::name:
        return "name";
    case EnrollIdentity::email:
        return "email";
    case EnrollIdentity::tel:
        return "tel";
    }
    return "text";
}

QString defaultIdOf(EnrollIdentity identity)
{
    switch (identity) {
    case EnrollIdentity::name:
        return QStringLiteral("name");
    case EnrollIdentity::email:
        return QStringLiteral("email");
    case EnrollIdentity::tel:
        return QStringLiteral("phone");
    }
    return {};
}

bool isIdentityId(const QString& id)
{
    return id == QLatin1String("name") || id == QLatin1String("email") || id == QLatin1String("phone");
}

} // namespace

std::optional<EnrollIdentity> enrollIdentityOf(const FormField& field)
{
    // The type is compared in any letter case, the id only exactly. Name is tested before email
    // and email before tel, so a field of type "email" with id "name" counts as the name.
    const QString type = trimmedText(field, "type").toLower();
    const QString id = trimmedText(field, "id");
    if (type == QLatin1String("name") || id == QLatin1String("name")) {
        return EnrollIdentity::name;
    }
    if (type == QLatin1String("email") || id == QLatin1String("email")) {
        return EnrollIdentity::email;
    }
    if (type == QLatin1String("tel") || id == QLatin1String("phone") || id == QLatin1String("phoneNumber")) {
        return EnrollIdentity::tel;
    }
    return std::nullopt;
}

FormFieldList enrollEntryFields(const std::vector<firestore::Value>& entries)
{
    FormFieldList fields;
    std::set<QString> usedIds;
    std::set<EnrollIdentity> givenOut;
    for (const firestore::Value& entry : entries) {
        if (!entry.isMap()) {
            continue;
        }
        // Works on a copy, so the type and id set below don't touch the caller's entries.
        FormField copy = entry.asMap();
        QString id = trimmedText(copy, "id");
        const std::optional<EnrollIdentity> identity = enrollIdentityOf(copy);
        if (identity && !givenOut.contains(*identity)) {
            if (id.isEmpty()) {
                id = defaultIdOf(*identity);
            }
            // If the id is taken, the field is dropped but its identity stays open. After a plain
            // field with id "x1", a tel field with id "x1" is skipped and a later tel field can
            // still become the phone.
            if (!usedIds.contains(id)) {
                givenOut.insert(*identity);
                usedIds.insert(id);
                copy.set("type", std::string(typeOf(*identity)));
                copy.set("id", id.toStdString());
                fields.push_back(std::move(copy));
            }
            continue;
        }
        if (id.isEmpty() || usedIds.contains(id)) {
            continue;
        }
        // Keeps the default ids for the identities themselves. Once an email field with id "work"
        // has been accepted, a second one with id "email" is dropped, though that id is still
        // unused.
        if (identity && isIdentityId(id)) {
            continue;
        }
        usedIds.insert(id);
        if (identity) {
            // Without the new type, two fields would claim the same identity. A second phone field
            // with id "phoneNumber" stays in the list as text.
            copy.set("type", std::string("text"));
        }
        fields.push_back(std::move(copy));
    }
    return fields;
}

} // namespace merovin
