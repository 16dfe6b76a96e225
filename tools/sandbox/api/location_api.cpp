/*
 * Creates location documents, and hands out and checks camera access pairs. handleLocations and
 * handleCameraToken first resolve the acting account and then its permissions, while
 * handleCameraCheck identifies the account by the pair it is sent. Pairs are not looked up but
 * recomputed by cameraPairOf from the key, the account and its count in rotations_, so a rotation
 * takes effect at once for both giving and checking. The counts live in this object and start at
 * zero with it.
 */
#include "tools/sandbox/api/location_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/firestore/document_service_error.h"
#include "tools/sandbox/firestore/stored_value_rules.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace merovin::sandbox {

namespace {

HttpResponse errorAnswer(int status, const char* message)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}});
}

std::string newDocumentId()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 20; ++i) {
        // sizeof counts the closing zero byte, hence the minus one. bounded excludes its upper
        // limit, so the index runs from 0 to 61 over the 62 characters.
        id.push_back(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(kAlphabet) - 1))]);
    }
    return id;
}

} // namespace

// Holds one answer only: a second call before the next creation replaces the first.
void LocationApi::setNextLocationAnswer(int status, std::string body)
{
    nextAnswer_ = std::make_pair(status, std::move(body));
}

void LocationApi::rotateCameraToken(const std::string& account)
{
    // An account without an entry starts at 0, so its first rotation moves it to 1 and the secret
    // given before no longer matches.
    ++rotations_[account];
}

HttpResponse LocationApi::handleLocations(const HttpRequest& request)
{
    if (request.method != "POST") {
        return errorAnswer(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return errorAnswer(400, "A JSON object is required");
    }
    // A missing userId reads as empty and so fails the comparison with the acting account's id.
    // The field is required, not filled in from the caller.
    const std::string owner = jsonString(*body, "userId", "");
    if (owner != *account) {
        return errorAnswer(403, "Not allowed to act in this account");
    }
    // The template designer saves the location of the template it creates.
    if (!callerMayDo(request, *account, callers_, {"locations.create", "templates.create"})) {
        return missingPermission();
    }
    const std::string name = jsonString(*body, "name", "");
    if (name.empty()) {
        return errorAnswer(400, "A name is required");
    }
    // Taken only after the checks above, so a refused request does not use up the prepared answer.
    // The exchange clears it, and the request after that creates a location again.
    if (const auto next = std::exchange(nextAnswer_, std::nullopt)) {
        return HttpResponse::text(next->first, QByteArray::fromStdString(next->second));
    }
    // A DocumentServiceError thrown while the fields are converted, checked or stored is answered
    // with its own HTTP code.
    try {
        firestore::Map fields;
        // Takes over each key of the body, not just userId and name, so the rules check below must
        // see the whole map before anything is written.
        for (const auto& [key, value] : body->items()) {
            fields.set(key, valueOf(value));
        }
        if (const auto problem = refusedFieldsProblem(fields)) {
            return HttpResponse::json(400, {{"success", false}, {"error", *problem}});
        }
        StoredDocument document;
        document.path = "locations/" + newDocumentId();
        document.fields = std::move(fields);
        document.createTime = firestore::Timestamp::fromMillis(clock_.nowMs());
        document.updateTime = document.createTime;
        SqliteTransaction transaction(documents_.database());
        documents_.put(document);
        transaction.commit();
        // 10 is the length of "locations/", so the answer holds the bare id. It must change along
        // with the prefix.
        return HttpResponse::json(201, {{"success", true}, {"id", document.path.substr(10)}});
    } catch (const DocumentServiceError& error) {
        return HttpResponse::json(error.httpCode(), {{"success", false}, {"error", error.what()}});
    }
}

HttpResponse LocationApi::handleCameraToken(const HttpRequest& request)
{
    if (request.method != "GET") {
        return errorAnswer(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    if (!callerMayDo(request, *account, callers_, {"locations.view"})) {
        return missingPermission();
    }
    const auto [clientId, secret] = cameraPairOf(*account);
    return HttpResponse::json(200, {{"clientId", clientId}, {"clientSecret", secret}});
}

std::pair<std::string, std::string> LocationApi::cameraPairOf(const std::string& account)
{
    // The lookup adds a count of 0 for an account that was never rotated, which is why this method
    // cannot be const.
    const QByteArray generation = QByteArray::number(rotations_[account]);
    // The count is part of the signed message: account "a1" signs "camera:a1:0" at first and
    // "camera:a1:1" after one rotation, giving unrelated secrets of 64 hex digits.
    const QByteArray secret =
        QMessageAuthenticationCode::hash("camera:" + QByteArray::fromStdString(account) + ":" + generation, key_,
                                         QCryptographicHash::Sha256)
            .toHex();
    // Neither the key nor the count goes in here, so the client id stays the same over rotations:
    // 24 hex digits and the suffix.
    const QByteArray clientId =
        QCryptographicHash::hash("camera-client:" + QByteArray::fromStdString(account), QCryptographicHash::Sha256)
            .toHex()
            .left(24) +
        ".access";
    return {clientId.toStdString(), secret.toStdString()};
}

HttpResponse LocationApi::handleCameraCheck(const HttpRequest& request)
{
    if (request.method != "POST") {
        return errorAnswer(405, "Method not allowed");
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return errorAnswer(400, "A JSON object is required");
    }
    const std::string gateway = jsonString(*body, "gateway", "");
    const std::string clientId = jsonString(*body, "clientId", "");
    const std::string secret = jsonString(*body, "clientSecret", "");
    // Several accounts may have a location on one gateway, so a pair that does not match moves on
    // to the next location instead of ending the search.
    for (const StoredDocument& location : documents_.candidates("locations", {})) {
        const firestore::Value* cameras = location.fields.find("cameras");
        const firestore::Value* owner = location.fields.find("userId");
        if (cameras == nullptr || !cameras->isMap() || owner == nullptr || !owner->isString()) {
            continue;
        }
        const firestore::Value* configured = cameras->asMap().find("gateway");
        if (configured == nullptr || !configured->isString()) {
            continue;
        }
        std::string origin = configured->asString();
        // Only the stored address loses its trailing slashes. The gateway in the request is
        // compared as sent and must come without them.
        while (!origin.empty() && origin.back() == '/') {
            origin.pop_back();
        }
        if (origin != gateway) {
            continue;
        }
        // Computed with the current count, so a pair from before a rotation is refused from then
        // on.
        const auto [expectedId, expectedSecret] = cameraPairOf(owner->asString());
        if (expectedId == clientId && expectedSecret == secret && !secret.empty()) {
            return HttpResponse::json(200, {{"allowed", true}});
        }
    }
    // An unknown gateway and a wrong pair get the same answer.
    return errorAnswer(403, "Not allowed on this gateway");
}

} // namespace merovin::sandbox
