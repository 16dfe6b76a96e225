/*
 * Reads team members, invitations and locations out of JSON answers and builds the body of an
 * invitation request. An answer or list of the wrong shape gives an empty result and entries that
 * are not objects are skipped, but a text field of the wrong type throws and so ends the whole
 * read. Members and invitations share one list reader and one rule for the name shown.
 */
#include "app/models/team_records.h"

#include "platform/json/json.h"

namespace merovin {

namespace {

// Missing and null both give none, so callers choose their own fallback; another type throws with
// the key in the message.
std::optional<QString> stringOf(const Json& entry, const char* key)
{
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw TeamRecordError(std::string("team entry: ") + key + " is not a string");
    }
    return QString::fromStdString(it->get<std::string>());
}

// Record needs a static fromJson taking one entry. An exception from it leaves this function, and
// the records gathered so far are lost.
template <typename Record>
std::vector<Record> objectsOf(const Json& answer, const char* list)
{
    std::vector<Record> records;
    if (!answer.is_object()) {
        return records;
    }
    const auto it = answer.find(list);
    if (it == answer.end() || !it->is_array()) {
        return records;
    }
    for (const Json& entry : *it) {
        if (entry.is_object()) {
            records.push_back(Record::fromJson(entry));
        }
    }
    return records;
}

Json stringArray(const QStringList& list)
{
    // Starting from an explicit array sends an empty list as [] rather than null.
    Json array = Json::array();
    for (const QString& item : list) {
        array.push_back(item.toStdString());
    }
    return array;
}

} // namespace

// A name of white space alone counts as empty. The fallback is the email up to its first "@", or
// the whole text when it has none.
QString teamDisplayName(const QString& displayName, const QString& email)
{
    const QString name = displayName.trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at >= 0 ? email.left(at) : email;
}

SubAccount SubAccount::fromJson(const Json& entry)
{
    SubAccount member;
    member.id = stringOf(entry, "id").value_or(QString());
    member.email = stringOf(entry, "email").value_or(QString()).trimmed();
    // Needs the trimmed email set just above, since the name may be cut from it.
    member.displayName = teamDisplayName(stringOf(entry, "displayName").value_or(QString()), member.email);
    if (const auto it = entry.find("permissions"); it != entry.end() && !it->is_null()) {
        if (!it->is_array()) {
            throw TeamRecordError("team entry: permissions is not a list");
        }
        // Elements that are not strings are skipped, whereas permissions that are not a list
        // reject the entry.
        for (const Json& key : *it) {
            if (key.is_string()) {
                member.permissions.append(QString::fromStdString(key.get<std::string>()));
            }
        }
    }
    const auto active = entry.find("isActive");
    // Only an explicit false makes a member inactive; a missing flag, null or another type counts
    // as active.
    member.isActive = !(active != entry.end() && active->is_boolean() && !active->get<bool>());
    member.photoURL = stringOf(entry, "photoURL");
    if (const auto count = entry.find("assignedTemplatesCount");
        count != entry.end() && !count->is_null() && !count->is_number()) {
        throw TeamRecordError("team entry: assignedTemplatesCount is not a number");
    }
    return member;
}

TeamInvitation TeamInvitation::fromJson(const Json& entry)
{
    TeamInvitation invitation;
    invitation.id = stringOf(entry, "id").value_or(QString());
    invitation.email = stringOf(entry, "email").value_or(QString()).trimmed();
    invitation.displayName = teamDisplayName(stringOf(entry, "displayName").value_or(QString()), invitation.email);
    // An invitation without a status counts as pending, so pendingInvitationsOf keeps it.
    invitation.status = stringOf(entry, "status").value_or(QStringLiteral("pending"));
    return invitation;
}

std::vector<SubAccount> subAccountsOf(const Json& answer)
{
    return objectsOf<SubAccount>(answer, "subAccounts");
}

std::vector<TeamInvitation> pendingInvitationsOf(const Json& answer)
{
    std::vector<TeamInvitation> pending;
    // The returned vector lives until the loop ends and nobody else holds it, so its elements can
    // be moved out.
    for (TeamInvitation& invitation : objectsOf<TeamInvitation>(answer, "invitations")) {
        if (invitation.status == QStringLiteral("pending")) {
            pending.push_back(std::move(invitation));
        }
    }
    return pending;
}

std::vector<TeamLocationChoice> locationChoicesOf(const Json& answer)
{
    std::vector<TeamLocationChoice> choices;
    // The contains test must come before the indexing, because operator[] on a const object
    // requires the key to exist.
    if (!answer.is_object() || !answer.contains("locations") || !answer["locations"].is_array()) {
        return choices;
    }
    for (const Json& entry : answer["locations"]) {
        if (!entry.is_object()) {
            continue;
        }
        const QString id = stringOf(entry, "id").value_or(QString());
        const QString name = stringOf(entry, "name").value_or(QString()).trimmed();
        // An entry without an id is dropped since nothing could refer to it; one without a name
        // shows its id instead.
        if (!id.isEmpty()) {
            choices.push_back({id, name.isEmpty() ? id : name});
        }
    }
    return choices;
}

Json invitationBody(const QString& email, const QString& displayName, const QStringList& permissions,
                    const std::optional<QString>& role, const QStringList& locationIds,
                    const std::optional<QString>& primaryLocationId)
{
    Json body = Json::object();
    body["email"] = email.toStdString();
    // An empty display name leaves its key out, while role and primaryLocationId keep theirs and
    // carry null when not given.
    if (!displayName.isEmpty()) {
        body["displayName"] = displayName.toStdString();
    }
    body["permissions"] = stringArray(permissions);
    body["role"] = role ? Json(role->toStdString()) : Json();
    // The key is sent with an empty list whatever the arguments are.
    body["templateIds"] = Json::array();
    body["locationIds"] = stringArray(locationIds);
    body["primaryLocationId"] = primaryLocationId ? Json(primaryLocationId->toStdString()) : Json();
    return body;
}

} // namespace merovin
