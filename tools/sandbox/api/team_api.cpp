/*
 * Lets an account owner manage members, invitations and locations, all kept in the DocumentStore.
 * handle() settles the path, then the caller through ownerOf(), then the method, so the private
 * handlers receive an account that has passed that check. An invitation starts as a pending
 * team_invitations record; acceptInvitation() turns it into an active memberships record, which
 * the sub-account handlers work on from then on. Requests are checked in full before the first
 * write, so a refused one leaves the store as it was. Write times come from the shared clock_.
 */
#include "tools/sandbox/api/team_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/firestore/team_permissions.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <set>

namespace merovin::sandbox {

namespace {

using firestore::Array;
using firestore::Map;
using firestore::Value;

// Seven days are 604,800,000 ms, in the same unit as clock_.nowMs(), so the two can be added
// directly.
constexpr qint64 kInvitationLifeMs = 7LL * 24 * 60 * 60 * 1000;

CandidateFilter byField(const char* field, const std::string& value)
{
    FieldCondition condition;
    condition.field = field;
    condition.oneOf = std::vector{value};
    return {{condition}};
}

// Draws 20 characters from the system random generator. The store is not asked whether the id is
// taken; uniqueness rests on the 62^20 possible ids.
std::string newId()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 20; ++i) {
        // sizeof counts the literal's closing zero byte, so 63 - 1 = 62 and bounded(62) gives 0 to
        // 61. Without the - 1 a zero byte could end up in an id.
        id.push_back(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(kAlphabet) - 1))]);
    }
    return id;
}

// The strings of a body list; none when the member is there but not a list of strings.
std::optional<Array> stringsOf(const Json& body, const char* key, bool& wrongType)
{
    const auto it = body.find(key);
    // An absent or null member counts as an empty list, the same as [].
    if (it == body.end() || it->is_null()) {
        return Array{};
    }
    if (!it->is_array()) {
        // The flag is set but never cleared, so one bool can serve several calls, as in
        // createInvitation(). Callers must test it before they dereference a list.
        wrongType = true;
        return std::nullopt;
    }
    Array strings;
    for (const Json& entry : *it) {
        // One entry of another type rejects the whole list: ["a", 1] gives none, not ["a"].
        if (!entry.is_string()) {
            wrongType = true;
            return std::nullopt;
        }
        strings.emplace_back(entry.get<std::string>());
    }
    return strings;
}

// Compares exactly and returns the first match in the order of the request. asString() fits each
// entry because stringsOf() lets only strings through.
std::optional<std::string> firstOwnerOnly(const Array& permissions)
{
    for (const Value& permission : permissions) {
        for (const std::string& reserved : ownerOnlyPermissions()) {
            if (permission.asString() == reserved) {
                return reserved;
            }
        }
    }
    return std::nullopt;
}

HttpResponse ownerOnlyRefusal(const std::string& permission)
{
    return HttpResponse::json(
        403, {{"success", false}, {"error", "Only the account owner may hold the permission " + permission}});
}

// Going through QString strips Unicode white space too, not just ASCII blanks. Text of white space
// alone becomes empty.
std::string trimmed(const std::string& value)
{
    return QString::fromStdString(value).trimmed().toStdString();
}

} // namespace

std::optional<std::string> TeamApi::ownerOf(const HttpRequest& request, HttpResponse& refusal)
{
    return signedInOwnerOf(request, documents_, callers_, refusal);
}

std::optional<HttpResponse> TeamApi::handle(const HttpRequest& request, const QStringList& segments)
{
    // The path is settled before the caller is checked, so a path that belongs elsewhere gets no
    // refusal from here.
    if (segments.size() != 2 || segments[0] != QLatin1String("users")) {
        return std::nullopt;
    }
    const bool members = segments[1] == QLatin1String("sub-accounts");
    if (!members && segments[1] != QLatin1String("invitations")) {
        return std::nullopt;
    }
    HttpResponse refusal;
    const std::optional<std::string> account = ownerOf(request, refusal);
    if (!account) {
        return refusal;
    }
    if (request.method == "GET") {
        return members ? listSubAccounts(*account) : listInvitations(*account);
    }
    if (request.method == "DELETE") {
        return members ? deleteSubAccount(*account, request) : cancelInvitation(*account, request);
    }
    if (members && request.method == "PATCH") {
        return updateSubAccount(*account, request);
    }
    if (!members && request.method == "POST") {
        return createInvitation(*account, request);
    }
    // Reached by a known path with a method it does not take, such as POST on sub-accounts. A
    // caller without access has already got the refusal instead.
    return apiError(405, "Method not allowed");
}

HttpResponse TeamApi::listLocations(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<std::string> account = ownerOf(request, refusal);
    if (!account) {
        return refusal;
    }
    Json locations = Json::array();
    for (const StoredDocument& location : documents_.candidates("locations", byField("userId", *account))) {
        locations.push_back({{"id", location.path.substr(std::string("locations/").size())},
                             {"name", fieldText(location.fields, "name")}});
    }
    return HttpResponse::json(200, {{"success", true}, {"locations", locations}});
}

// Narrows by account with byField(), which carries one condition, and compares the userId in the
// loop; the first match wins. Changes to the result are not stored until it is handed to write().
std::optional<StoredDocument> TeamApi::membershipOf(const std::string& account, const std::string& userId)
{
    for (StoredDocument& membership : documents_.candidates("memberships", byField("accountId", account))) {
        if (fieldText(membership.fields, "userId") == userId) {
            return std::move(membership);
        }
    }
    return std::nullopt;
}

// Stores one document in a transaction of its own. It is taken by value, so createInvitation() can
// still read its path after the call.
void TeamApi::write(StoredDocument document)
{
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    // A default createTime marks a document that is new. One read from the store keeps its
    // createTime, and only updateTime moves.
    if (document.createTime == firestore::Timestamp{}) {
        document.createTime = now;
    }
    document.updateTime = now;
    SqliteTransaction transaction(documents_.database());
    documents_.put(document);
    transaction.commit();
}

HttpResponse TeamApi::listSubAccounts(const std::string& account)
{
    Json members = Json::array();
    for (const StoredDocument& membership : documents_.candidates("memberships", byField("accountId", account))) {
        const std::string userId = fieldText(membership.fields, "userId");
        // A record that names nobody, or the owner in their own account, is not listed as a team
        // member.
        if (userId.empty() || userId == account) {
            continue;
        }
        std::string email = fieldText(membership.fields, "email");
        std::string name = fieldText(membership.fields, "displayName");
        std::string photo = fieldText(membership.fields, "photoURL");
        if (const auto profile = accounts_.byUid(QString::fromStdString(userId))) {
            email = email.empty() ? profile->email.toStdString() : email;
            name = name.empty() ? profile->displayName.toStdString() : name;
            photo = photo.empty() ? profile->photoUrl.toStdString() : photo;
        }
        Json member = {{"id", userId},
                       {"email", email},
                       {"displayName", name},
                       {"permissions", fieldTexts(membership.fields, "permissions")},
                       {"isActive", fieldText(membership.fields, "status") == "active"},
                       {"role", fieldText(membership.fields, "role")}};
        if (!photo.empty()) {
            member["photoURL"] = photo;
        }
        members.push_back(std::move(member));
    }
    return HttpResponse::json(200, {{"success", true}, {"subAccounts", members}});
}

// Changes a local copy and writes it once at the end, so no early return leaves half an update
// behind. The permissions are replaced as a whole; displayName and isActive change only when sent.
HttpResponse TeamApi::updateSubAccount(const std::string& account, const HttpRequest& request)
{
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return apiError(400, "A JSON object is required");
    }
    const std::string userId = jsonString(*body, "userId", "");
    bool wrongType = false;
    const std::optional<Array> permissions = stringsOf(*body, "permissions", wrongType);
    const auto active = body->find("isActive");
    const auto name = body->find("displayName");
    // Each type test runs only on a member that is present. A null isActive or displayName is
    // refused, while null permissions pass as an empty list.
    if (userId.empty() || wrongType || (active != body->end() && !active->is_boolean()) ||
        (name != body->end() && !name->is_string())) {
        return apiError(400, "userId, displayName, isActive and permissions are required");
    }
    if (const auto reserved = firstOwnerOnly(*permissions)) {
        return ownerOnlyRefusal(*reserved);
    }
    std::optional<StoredDocument> membership = membershipOf(account, userId);
    if (!membership) {
        return apiError(404, "No such team member");
    }
    if (name != body->end()) {
        // A name of blanks is stored as empty text, and listSubAccounts() then falls back to the
        // profile's name.
        membership->fields.set("displayName", trimmed(name->get<std::string>()));
    }
    if (active != body->end()) {
        // listSubAccounts() derives isActive by comparing this text with "active", so both places
        // must keep the same spelling.
        membership->fields.set("status", active->get<bool>() ? "active" : "inactive");
    }
    membership->fields.set("permissions", *permissions);
    // The list alone decides from now on; a role would grant its own presets beside it.
    membership->fields.erase("role");
    write(std::move(*membership));
    return HttpResponse::json(200, {{"success", true}});
}

// Looks only among the owner's own memberships, so a member of another account gets 404. Just the
// membership record goes; the person's sign-up account stays.
HttpResponse TeamApi::deleteSubAccount(const std::string& account, const HttpRequest& request)
{
    const std::optional<StoredDocument> membership =
        membershipOf(account, queryText(request, QStringLiteral("userId")).toStdString());
    if (!membership) {
        return apiError(404, "No such team member");
    }
    SqliteTransaction transaction(documents_.database());
    documents_.remove(membership->path);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}});
}

// Applies no filter on status, so accepted invitations are listed as well until they are
// cancelled.
HttpResponse TeamApi::listInvitations(const std::string& account)
{
    Json invitations = Json::array();
    for (const StoredDocument& invitation : documents_.candidates("team_invitations", byField("accountId", account))) {
        Json entry = {{"id", invitation.path.substr(std::string("team_invitations/").size())},
                      {"email", fieldText(invitation.fields, "email")},
                      {"status", fieldText(invitation.fields, "status")}};
        if (const std::string name = fieldText(invitation.fields, "displayName"); !name.empty()) {
            entry["displayName"] = name;
        }
        invitations.push_back(std::move(entry));
    }
    return HttpResponse::json(200, {{"success", true}, {"invitations", invitations}});
}

HttpResponse TeamApi::createInvitation(const std::string& account, const HttpRequest& request)
{
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return apiError(400, "A JSON object is required");
    }
    const std::string email = trimmed(jsonString(*body, "email", ""));
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    if (!address.match(QString::fromStdString(email)).hasMatch()) {
        return apiError(400, "A valid email is required");
    }
    bool wrongType = false;
    const std::optional<Array> permissions = stringsOf(*body, "permissions", wrongType);
    const std::optional<Array> locations = stringsOf(*body, "locationIds", wrongType);
    const auto role = body->find("role");
    const auto primary = body->find("primaryLocationId");
    const auto name = body->find("displayName");
    // A null role or primaryLocationId passes and counts as absent further down, where only
    // strings are stored. A null displayName is refused.
    if (wrongType || (role != body->end() && !role->is_null() && !role->is_string()) ||
        (primary != body->end() && !primary->is_null() && !primary->is_string()) ||
        (name != body->end() && !name->is_string())) {
        return apiError(400, "permissions and locationIds are lists of strings, role and primaryLocationId strings");
    }
    if (const auto reserved = firstOwnerOnly(*permissions)) {
        return ownerOnlyRefusal(*reserved);
    }
    // The owner role would make the invitee an owner of the account.
    if (role != body->end() && role->is_string() &&
        QString::fromStdString(role->get<std::string>())
                .trimmed()
                .compare(QLatin1String("owner"), Qt::CaseInsensitive) == 0) {
        return HttpResponse::json(403,
                                  {{"success", false}, {"error", "Only the account owner may hold the role owner"}});
    }
    // The role is a preset's own name: any other text (another spelling, a hidden character) is stored as sent.
    static const std::set<std::string> presetRoles{"ADMIN", "EDITOR", "VIEWER", "TEMPLATE_MANAGER"};
    // Case and blanks count here: EDITOR passes, editor gets 400. The owner check above ignores
    // both, so " Owner " gets its 403 and never reaches this line.
    if (role != body->end() && role->is_string() && presetRoles.count(role->get<std::string>()) == 0) {
        return apiError(400, "role is one of ADMIN, EDITOR, VIEWER and TEMPLATE_MANAGER");
    }
    // One location that is unknown or belongs to another account refuses the whole invitation. An
    // empty list passes.
    for (const Value& location : *locations) {
        const auto stored = documents_.get("locations/" + location.asString());
        if (!stored || fieldText(stored->fields, "userId") != account) {
            return apiError(400, "A location of this account is required");
        }
    }
    Map fields{{"accountId", account}, {"email", email}, {"status", "pending"}, {"permissions", *permissions}};
    if (name != body->end() && !trimmed(name->get<std::string>()).empty()) {
        fields.set("displayName", trimmed(name->get<std::string>()));
    }
    if (role != body->end() && role->is_string()) {
        fields.set("role", role->get<std::string>());
    }
    fields.set("locationIds", *locations);
    if (primary != body->end() && primary->is_string()) {
        fields.set("primaryLocationId", primary->get<std::string>());
    }
    if (const auto owner = documents_.get("users/" + account)) {
        fields.set("invitedByEmail", fieldText(owner->fields, "email"));
    }
    fields.set("createdAt", clock_.nowMs());
    // With the clock at 1,000 this stores 604,801,000.
    fields.set("expiresAt", clock_.nowMs() + kInvitationLifeMs);
    StoredDocument invitation;
    invitation.path = "team_invitations/" + newId();
    invitation.fields = std::move(fields);
    write(invitation);
    // "team_invitations/" has 17 characters, so this leaves the bare id that cancelInvitation()
    // and acceptInvitation() expect. The number must follow any change of the collection's name.
    return HttpResponse::json(201, {{"success", true}, {"id", invitation.path.substr(17)}});
}

// An unknown id and another account's invitation get the same 404. The status is not looked at:
// cancelling an accepted invitation removes its record and leaves the membership in place.
HttpResponse TeamApi::cancelInvitation(const std::string& account, const HttpRequest& request)
{
    const std::string path = "team_invitations/" + queryText(request, QStringLiteral("invitationId")).toStdString();
    const auto invitation = documents_.get(path);
    if (!invitation || fieldText(invitation->fields, "accountId") != account) {
        return apiError(404, "No such invitation");
    }
    SqliteTransaction transaction(documents_.database());
    documents_.remove(path);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}});
}

HttpResponse TeamApi::acceptInvitation(const Json& body)
{
    const std::string path = "team_invitations/" + jsonString(body, "invitationId", "");
    std::optional<StoredDocument> invitation = documents_.get(path);
    // Accepting changes the status, so a second call with the same id ends here.
    if (!invitation || fieldText(invitation->fields, "status") != "pending") {
        return apiError(404, "No pending invitation");
    }
    std::string userId = jsonString(body, "userId", "");
    if (userId.empty()) {
        // A userId in the body wins; the invited e-mail is looked up only without one. If nobody
        // is found, the invitation stays pending and can be accepted later.
        if (const auto invitee = accounts_.byEmail(QString::fromStdString(fieldText(invitation->fields, "email")))) {
            userId = invitee->uid.toStdString();
        }
    }
    if (userId.empty()) {
        return apiError(404, "Nobody has signed up with the invited e-mail");
    }
    const std::string account = fieldText(invitation->fields, "accountId");
    // An existing membership is reused with its path and createTime, so a repeated invitation
    // makes no second record. A new one for account a1 and user u1 becomes memberships/a1_u1.
    StoredDocument membership = membershipOf(account, userId).value_or(StoredDocument{});
    if (membership.path.empty()) {
        membership.path = "memberships/" + account + "_" + userId;
    }
    // The fields are replaced, not merged: an earlier membership's permissions or inactive status
    // give way to what the invitation says.
    membership.fields = Map{{"userId", userId}, {"accountId", account}, {"status", "active"}};
    for (const char* key :
         {"role", "permissions", "invitedByEmail", "email", "displayName", "locationIds", "primaryLocationId"}) {
        if (const Value* value = invitation->fields.find(key)) {
            membership.fields.set(key, *value);
        }
    }
    // The account's public country, so the team login needs no read of the owner's users document.
    if (const std::optional<StoredDocument> owner = documents_.get("users/" + account)) {
        const Value* country = owner->fields.find("country");
        if (country && country->isString() && !country->asString().empty()) {
            membership.fields.set("accountCountry", *country);
        }
    }
    invitation->fields.set("status", "accepted");
    // The times are set here because write() commits each document by itself, and these two belong
    // together.
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    invitation->updateTime = now;
    if (membership.createTime == firestore::Timestamp{}) {
        membership.createTime = now;
    }
    membership.updateTime = now;
    // One transaction covers both records, so the invitation is not marked accepted without its
    // membership.
    SqliteTransaction transaction(documents_.database());
    documents_.put(*invitation);
    documents_.put(membership);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}, {"membershipId", membership.path.substr(12)}});
}

} // namespace merovin::sandbox
