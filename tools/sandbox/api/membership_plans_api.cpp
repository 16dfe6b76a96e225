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
    if (std::optional<HttpResponse> fault = faults_.take("/api/membership/plans")) {
        return *fault;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || !body->contains("name") || !(*body)["name"].is_string()) {
        return apiError(400, "A plan needs a name");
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
    fields.set("userId", *account);
    const firestore::Value* created = fields.find("created");
    if (!created || !created->isInteger()) {
        fields.set("created", static_cast<int64_t>(clock_.nowMs()));
    }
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
