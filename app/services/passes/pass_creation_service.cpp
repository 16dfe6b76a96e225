/*
 * Creates a digital pass from a member's data or from a ready request, and reports the outcome as
 * a Json object whose "success" tells the two cases apart. createPassFromMemberData sorts the data
 * into template and custom fields, adds the plan's membership keys, picks the client for the
 * template's owner and passes the request to createPass, which posts it and has
 * compactCreateResult read the answer. Refusals and send errors come back as such objects. The
 * plan lookup and the expiry calculation run outside a try, so their errors leave as exceptions
 * and a caller has to handle both.
 */
#include "app/services/passes/pass_creation_service.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/log/log_categories.h"
#include "app/models/member_form_fields.h"
#include "app/services/auth/session_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/memberships/expiration_with_user_preferences.h"
#include "app/services/memberships/membership_plans_service.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/date_formatter.h"
#include "app/utils/friendly_error.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"

#include <set>
#include <variant>

namespace merovin {

namespace {

void setText(firestore::Map& map, const char* key, const QString& text)
{
    map.set(key, text.toStdString());
}

bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

} // namespace

// customFields is present even without values, as an empty object, while empty texts leave their
// keys out. collectedStamps is tested for presence, so a count of 0 is sent.
Json compactPassData(const CompactPassRequest& request)
{
    Json entry = Json::object();
    entry["templateId"] = request.templateId.toStdString();
    entry["templateFields"] = plainJsonOf(request.templateFields);
    entry["customFields"] = request.customFields ? plainJsonOf(*request.customFields) : Json::object();
    if (!request.redemptionValue.isEmpty()) {
        entry["redemptionValue"] = request.redemptionValue.toStdString();
    }
    if (!request.memberId.isEmpty()) {
        entry["memberId"] = request.memberId.toStdString();
    }
    if (!request.membershipPlanId.isEmpty()) {
        entry["membershipPlanId"] = request.membershipPlanId.toStdString();
    }
    entry["passType"] = "digital";
    if (request.collectedStamps) {
        entry["collectedStamps"] = *request.collectedStamps;
    }
    return entry;
}

Json compactPassPayload(const CompactPassRequest& request)
{
    Json body = Json::object();
    body["passes"] = Json::array({compactPassData(request)});
    if (!request.email.isEmpty()) {
        body["email"] = request.email.toStdString();
    }
    if (!request.phone.isEmpty()) {
        body["phone"] = request.phone.toStdString();
    }
    // Passed on as the caller set them: a missing address drops its own key above but does not
    // turn the flag off.
    body["sendToEmail"] = request.sendToEmail;
    body["sendToPhone"] = request.sendToPhone;
    body["locale"] = request.locale.toStdString();
    return body;
}

// The status alone decides success; a 200 whose body does not parse still succeeds, with an empty
// Json value as data. Otherwise "error" goes before "message", and null counts as absent:
// {"error":null,"message":"Busy"} gives "Busy". An HTML page gives the generic text with the
// status and the raw body.
Json compactCreateResult(int status, const QByteArray& body)
{
    const std::optional<Json> decoded = parseJson(body);
    Json result = Json::object();
    if (status == 200 || status == 201) {
        result["success"] = true;
        result["data"] = decoded.value_or(Json());
        result["message"] = "Pass created successfully";
        return result;
    }
    QString error;
    // A value that is no text is shown as its JSON, so {"error":{"code":5}} gives {"code":5}
    // instead of failing on the conversion.
    const auto textOf = [](const Json& value) {
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : QString::fromStdString(value.dump());
    };
    if (decoded && decoded->is_object() && decoded->contains("error") && !(*decoded)["error"].is_null()) {
        error = textOf((*decoded)["error"]);
    } else if (decoded && decoded->is_object() && decoded->contains("message") && !(*decoded)["message"].is_null()) {
        error = textOf((*decoded)["message"]);
    } else {
        error = texts::requestFailedWithDetail(*ScreenTexts(nullptr), status, QString::fromUtf8(body));
    }
    result["success"] = false;
    result["error"] = error.toStdString();
    result["statusCode"] = status;
    return result;
}

// The shape for failures that have no HTTP answer to report, hence no statusCode, which
// compactCreateResult adds to its failures.
Json compactFailureResult(const QString& error)
{
    Json result = Json::object();
    result["success"] = false;
    result["error"] = error.toStdString();
    return result;
}

// Works in two ways. Without a form list the member's e-mail goes into both maps and the remaining
// entries into the custom fields. With a list only its fields are taken, each under its own id,
// and member data that no field asks for is dropped.
CompactPassFields compactPassFields(const firestore::Map& memberData, const TemplateRecord& templateRecord)
{
    CompactPassFields fields;
    const std::optional<std::vector<firestore::Value>> form = enrollFormFieldList(templateRecord);
    if (!form) {
        const std::optional<QString> email = recordText(memberData, "email");
        if (hasText(email)) {
            setText(fields.templateFields, "email", *email);
            setText(fields.customFields, "email", *email);
        }
        // Keys not copied as custom fields. "email" is among them because it was written just
        // above.
        static const std::set<std::string> own = {"id",   "created", "updated", "templateId", "userId",
                                                  "name", "phone",   "email",   "emailLower", "enrolSource"};
        for (const auto& entry : memberData) {
            const std::optional<QString> text = valueText(&entry.value);
            if (own.contains(entry.key) || !hasText(text)) {
                continue;
            }
            // The text served only to skip empty entries; the value is set as stored, not as that
            // text.
            fields.customFields.set(entry.key, entry.value);
        }
        return fields;
    }
    for (const firestore::Value& element : *form) {
        if (!element.isMap()) {
            continue;
        }
        const FormField& field = element.asMap();
        const QString id = recordText(field, "id").value_or(QString());
        if (id.isEmpty()) {
            continue;
        }
        const std::string key = id.toStdString();
        std::optional<QString> value;
        // An entry under the field's own id wins even when it is empty; the type decides only when
        // that key is absent. A field "f1" of type "Tel", with no "f1" in the data, takes the
        // member's phone and stores it under "f1".
        if (memberData.contains(key)) {
            value = recordText(memberData, key);
        } else {
            const QString type = recordText(field, "type").value_or(QString()).toLower();
            const char* fallback = type == QLatin1String("name")                                    ? "name"
                                   : type == QLatin1String("email")                                 ? "email"
                                   : type == QLatin1String("tel") || type == QLatin1String("phone") ? "phone"
                                                                                                    : nullptr;
            if (fallback != nullptr && memberData.contains(fallback)) {
                value = recordText(memberData, fallback);
            }
        }
        if (!hasText(value)) {
            continue;
        }
        // Only the exact text "custom" selects the custom fields; a field without fieldValue goes
        // to the template fields.
        const bool custom = recordText(field, "fieldValue") == QStringLiteral("custom");
        setText(custom ? fields.customFields : fields.templateFields, key.c_str(), *value);
    }
    return fields;
}

// Sign-in and client are checked before a body is built, and these refusals are returned, not
// thrown. The catch at the end does the same for errors while sending, so callers read "success"
// in either case.
QCoro::Task<Json> PassCreationService::createPass(CompactPassRequest request, std::optional<AuthedHttp> client,
                                                  std::optional<QString> signedInUser)
{
    const ScreenTexts texts(nullptr);
    try {
        if (!signedInUser) {
            co_return compactFailureResult(texts::errorNotSignedIn(*texts));
        }
        if (!client || (client->isOwner() && client->apiKey()->isEmpty())) {
            co_return compactFailureResult(texts::apiKeyMissing(*texts));
        }
        const Json body = compactPassPayload(request);
#ifndef NDEBUG
        qCDebug(lcPasses).noquote() << "PassCreationService: request" << QString::fromUtf8(toBytes(body));
#endif
        HttpResponse response;
        // Both branches send the same body, client header and idempotency key, so a header added
        // to one belongs in the other as well.
        if (client->isOwner()) {
            const QUrl url(AuthEndpoints::current().passApiUrl + QStringLiteral("/pass/"));
            HttpHeaders headers = co_await client->authHeaders();
            headers.set("Content-Type", "application/json");
            headers.set("X-Merovin-Client", "merovin-app");
            if (!request.idempotencyKey.isEmpty()) {
                headers.set("Idempotency-Key", request.idempotencyKey.toUtf8());
            }
            response = co_await client->transport().postJson(url, body, headers);
        } else {
            AuthedHttp::Call call;
            call.method = "POST";
            call.path = QStringLiteral("/pass/");
            call.setBody(body);
            call.headers.set("X-Merovin-Client", "merovin-app");
            if (!request.idempotencyKey.isEmpty()) {
                call.headers.set("Idempotency-Key", request.idempotencyKey.toUtf8());
            }
            response = co_await client->send(std::move(call));
        }
#ifndef NDEBUG
        qCDebug(lcPasses).noquote() << "PassCreationService: answer" << response.status
                                    << QString::fromUtf8(response.body);
#endif
        co_return compactCreateResult(response.status, response.body);
    } catch (const std::exception&) {
        co_return compactFailureResult(friendlyErrorMessage(std::current_exception()));
    }
}

namespace {

// An owner's pass is issued with the API key of the account that owns the template (an employee's desk, or
// a template of another account), not the session's; a collaborator's client speaks for its account itself.
QCoro::Task<std::variant<AuthedHttp, Json>> templateOwnerClient(std::optional<AuthedHttp> client, QString ownerId,
                                                                firestore::Firestore* db,
                                                                std::shared_ptr<CloudClients> clients)
{
    // Gives either the client to send with or a finished failure result; the caller finds out
    // which by asking the variant for Json.
    const ScreenTexts texts(nullptr);
    if (!client) {
        const Json missing = compactFailureResult(texts::apiKeyMissing(*texts));
        co_return missing;
    }
    // The lookup needs an owner's client, an owner id and a database. If one is lacking, the given
    // client is used unchanged.
    if (!client->isOwner() || ownerId.isEmpty() || db == nullptr) {
        const AuthedHttp given = *client;
        co_return given;
    }
    try {
        const firestore::DocumentSnapshot owner = co_await db->collection("users").doc(ownerId.toStdString()).get();
        if (!owner.exists()) {
            const Json unknown = compactFailureResult(texts::templateOwnerNotFound(*texts));
            co_return unknown;
        }
        const std::optional<QString> key = recordText(owner.data(), "apiKey");
        if (!key || key->isEmpty()) {
            const Json missing = compactFailureResult(texts::apiKeyMissing(*texts));
            co_return missing;
        }
        const AuthedHttp keyed = clients ? clients->ownerApi(*key) : AuthedHttp::owner(*key);
        co_return keyed;
    } catch (const std::exception&) {
        // A failed read becomes a result too, so the caller has one way to handle a missing owner,
        // a missing key and a database error.
        const Json failed = compactFailureResult(friendlyErrorMessage(std::current_exception()));
        co_return failed;
    }
}

} // namespace

QCoro::Task<Json> PassCreationService::createPassFromMemberData(
    std::optional<qint64> collectedStamps, QString language, firestore::Map memberData, bool sendToEmail,
    bool sendToPhone, std::optional<double> startingPoints, TemplateRecord templateRecord, QString templateId,
    std::optional<AuthedHttp> client, firestore::Firestore* db, std::shared_ptr<CloudClients> clients,
    QString idempotencyKey)
{
    CompactPassFields fields = compactPassFields(memberData, templateRecord);
    firestore::Map planKeys;
    const std::optional<QString> planId = recordText(memberData, "membershipPlan");
    // The plan keys need both the name and the id. With the id alone the lookup is skipped, yet
    // the id still goes into the request as membershipPlanId.
    if (recordText(memberData, "membershipPlanName") && planId) {
        const std::vector<MembershipPlan> plans =
            co_await MembershipPlansService::getMembershipPlans(templateId, db, currentAccountId(clients.get()));
        const MembershipPlan* plan = nullptr;
        for (const MembershipPlan& candidate : plans) {
            if (candidate.id == *planId) {
                plan = &candidate;
                break;
            }
        }
        // This one is thrown, not returned as a result. It also comes before the sign-in check
        // further down, so a missing plan is reported first.
        if (plan == nullptr) {
            throw Error({"passes", "plan-not-found"},
                        UserText{texts::membershipPlanNotFound(*ScreenTexts(nullptr)).toStdString()});
        }
        // The plan starts now unless the member data holds a start date that parses; an unreadable
        // date is passed over, not reported.
        QDateTime start = QDateTime::currentDateTime();
        if (const std::optional<QString> text = recordString(memberData, "membershipStartDate")) {
            const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
            if (parsed.isValid()) {
                start = parsed.toLocalTime();
            }
        }
        // A copy, so the steps after the next wait do not rely on a pointer into the list.
        const MembershipPlan chosen = *plan;
        const ExpirationWithPreferences expiry =
            co_await calculateExpirationWithUserPreferences(chosen, start, clients);
        const bool employee = chosen.type == MembershipType::employee;
        // Only a timeWithQuantity plan counts arrivals: a quantity of 10 gives "0" and "10", no
        // quantity gives "0" and "999". Other kinds get "-" for both.
        const bool counted = chosen.type == MembershipType::timeWithQuantity;
        setText(planKeys, "membershipType", chosen.name);
        setText(planKeys, "membershipArrivals", counted ? QStringLiteral("0") : QStringLiteral("-"));
        setText(planKeys, "membershipMaxArrivals",
                counted ? QString::number(chosen.quantity.value_or(999)) : QStringLiteral("-"));
        setText(planKeys, "isEmployeePass", employee ? QStringLiteral("true") : QStringLiteral("false"));
        setText(planKeys, "validUntil",
                employee ? QStringLiteral("-") : DateFormatter::formatDateTimeWithLocalTimezone(expiry.expirationDate));
    }
    // The order sets the precedence: the plan's keys first, then the member's custom fields over
    // them, then membershipType from the member data over both. A plan named "Gold" and a member's
    // "Gold Plus" give "Gold Plus".
    firestore::Map custom = planKeys;
    for (const auto& entry : fields.customFields) {
        custom.set(entry.key, entry.value);
    }
    if (const std::optional<QString> type = recordText(memberData, "membershipType")) {
        setText(custom, "membershipType", *type);
    }
    // Replaces a balance that came from the form. Up to 15 significant digits and no trailing
    // zeros: 10.0 becomes "10" and 2.5 stays "2.5"; a start of 0 is written as well.
    if (startingPoints) {
        setText(fields.templateFields, "balance", QString::number(*startingPoints, 'g', 15));
    }
    CompactPassRequest request;
    request.idempotencyKey = idempotencyKey;
    request.collectedStamps = collectedStamps;
    request.customFields = custom.empty() ? std::nullopt : std::optional<firestore::Map>(custom);
    request.email = recordText(memberData, "email").value_or(QString());
    // The member's preferred language goes before the language the caller passed.
    request.locale = recordText(memberData, "preferredLanguage").value_or(language);
    request.memberId = recordText(memberData, "memberId").value_or(QString());
    request.membershipPlanId = planId.value_or(QString());
    request.phone = recordText(memberData, "phone").value_or(QString());
    request.redemptionValue = recordText(memberData, "redemptionValue").value_or(QString());
    request.sendToEmail = sendToEmail;
    request.sendToPhone = sendToPhone;
    // Moved only now, after the balance was written into it; the map is not read again below.
    request.templateFields = std::move(fields.templateFields);
    request.templateId = templateId;
    // Checked before the owner's document is read, so nobody's API key is looked up without a
    // signed-in user.
    if (!signedInUserId(clients.get())) {
        const Json signedOut = compactFailureResult(texts::errorNotSignedIn(*ScreenTexts(nullptr)));
        co_return signedOut;
    }
    QCoro::Task<std::variant<AuthedHttp, Json>> resolving =
        templateOwnerClient(std::move(client), recordText(templateRecord, "userId").value_or(QString()), db, clients);
    const std::variant<AuthedHttp, Json> sender = co_await std::move(resolving);
    // A refusal is already in the form callers expect and goes back as it is; no request is sent.
    if (const Json* refused = std::get_if<Json>(&sender)) {
        const Json answer = *refused;
        co_return answer;
    }
    // The user is asked for again, not kept from the check above: a sign-out during the owner
    // lookup then ends in createPass's own sign-in refusal.
    QCoro::Task<Json> creating =
        createPass(std::move(request), std::get<AuthedHttp>(sender), signedInUserId(clients.get()));
    const Json created = co_await std::move(creating);
    co_return created;
}

} // namespace merovin
