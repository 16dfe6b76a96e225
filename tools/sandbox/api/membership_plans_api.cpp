/*
 * Turns a JSON body into one stored plan, with every refusal made before the write. Method, acting
 * account, permission and a waiting fault are checked in that order, then the body and the
 * template it names. The body's members are copied first and the server's own values are laid over
 * them, so the order of those steps decides who wins.
 */
#include "tools/sandbox/api/membership_plans_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/firestore/document_service_error.h"

namespace merovin::sandbox {

HttpResponse MembershipPlansApi::handleCreate(const HttpRequest& request)
{
    if (request.method != "POST") {
        return apiError(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    if (!callerMayDo(request, *account, callers_, {"plans.edit"})) {
        return missingPermission();
    }
    // Asked after the account and permission checks, so a refused caller never reaches the fault.
    if (std::optional<HttpResponse> fault = faults_.take("/api/membership/plans")) {
        return *fault;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || !body->contains("name") || !(*body)["name"].is_string()) {
        return apiError(400, "A plan needs a name");
    }
    // A plan is tied only to a template of its own account.
    if (const auto named = body->find("templateId"); named != body->end() && !named->is_null()) {
        // An id that is not text becomes "/", so the slash test below refuses it too: a number 7
        // ends in the same 400 as "a/b".
        const std::string templateId = named->is_string() ? named->get<std::string>() : std::string("/");
        if (templateId.find('/') != std::string::npos) {
            return apiError(400, "The template id is not valid");
        }
        // An empty id skips the lookup and is stored as given, like a null one.
        if (!templateId.empty()) {
            const std::optional<StoredDocument> owned = documents_.get("templates/" + templateId);
            const firestore::Value* owner = owned ? owned->fields.find("userId") : nullptr;
            if (!owned) {
                return apiError(404, "The template does not exist");
            }
            if (!owner || !owner->isString() || owner->asString() != *account) {
                return apiError(403, "The template belongs to another account");
            }
        }
    }
    firestore::Map fields;
    try {
        for (const auto& [key, value] : body->items()) {
            if (key != "id") {
                fields.set(key, valueOf(value));
            }
        }
    } catch (const DocumentServiceError& error) {
        return HttpResponse::json(error.httpCode(), {{"success", false}, {"error", error.what()}});
    }
    // Set after the copy, so it replaces a userId the body brought.
    fields.set("userId", *account);
    const firestore::Value* created = fields.find("created");
    // A created of another type, such as a date as text, is replaced by the present time as well.
    if (!created || !created->isInteger()) {
        fields.set("created", static_cast<int64_t>(clock_.nowMs()));
    }
    // Only an absent flag gets the default; a false in the body stays false.
    if (!fields.contains("isActive")) {
        fields.set("isActive", true);
    }
    const std::string id = randomAlphanumeric(20).toStdString();
    SqliteTransaction transaction(documents_.database());
    StoredDocument document;
    document.path = "membership_plans/" + id;
    document.fields = std::move(fields);
    document.createTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    document.updateTime = document.createTime;
    documents_.put(document);
    transaction.commit();
    return HttpResponse::json(201, {{"success", true}, {"plan", {{"id", id}}}});
}

} // namespace merovin::sandbox
