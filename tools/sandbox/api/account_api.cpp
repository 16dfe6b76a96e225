#include "tools/sandbox/api/account_api.h"

#include "tools/sandbox/core/digest.h"

namespace merovin::sandbox {

namespace {

HttpResponse errorAnswer(int status, const char* code)
{
    return HttpResponse::json(status, {{"error", code}});
}

const firestore::Value* field(const firestore::Map& map, std::string_view key)
{
    return map.find(key);
}

} // namespace

HttpResponse AccountApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments == QStringList{QStringLiteral("nfc-key")}) {
        if (request.method != "GET") {
            return errorAnswer(405, "method_not_allowed");
        }
        return nfcKey(request);
    }
    return errorAnswer(404, "not_found");
}

HttpResponse AccountApi::nfcKey(const HttpRequest& request)
{
    const QByteArray apiKey = request.header("X-API-Key");
    if (apiKey.isEmpty()) {
        return errorAnswer(401, "unauthenticated");
    }
    const QByteArray wanted = sha256Hex(QString::fromUtf8(apiKey)).toLatin1();
    for (const StoredDocument& user : documents_.candidates("users", {})) {
        const firestore::Value* key = field(user.fields, "apiKey");
        if (!key || !key->isString() ||
            !equalInConstantTime(sha256Hex(QString::fromStdString(key->asString())).toLatin1(), wanted)) {
            continue;
        }
        Json answer = Json::object();
        if (const firestore::Value* privateKey = field(user.fields, "privateKey"); privateKey && privateKey->isMap()) {
            for (const char* name : {"pem", "hex"}) {
                const firestore::Value* text = privateKey->asMap().find(name);
                if (text && text->isString() && !text->asString().empty()) {
                    answer[name] = text->asString();
                }
            }
        }
        if (answer.empty()) {
            return errorAnswer(404, "no_reader_key");
        }
        if (const firestore::Value* smartTap = field(user.fields, "smartTap"); smartTap && smartTap->isMap()) {
            if (const firestore::Value* version = smartTap->asMap().find("keyVersion");
                version && version->type() == firestore::Value::Type::integer) {
                answer["keyVersion"] = version->asInteger();
            }
        }
        return HttpResponse::json(200, answer);
    }
    return errorAnswer(403, "invalid_api_key");
}

} // namespace merovin::sandbox
