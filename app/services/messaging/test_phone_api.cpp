/*
 * Keeps the account's list of test phones and runs the requests that send a code, verify it and
 * remove a phone. The list comes from account data, as JSON or as a Firestore map, and is later
 * replaced by the lists in the server's verify and remove answers. Each replacement emits
 * changed(). Refused requests surface as TestPhoneException, apart from the removal of a phone the
 * server does not know.
 */
#include "app/services/messaging/test_phone_api.h"

#include "app/log/log_categories.h"
#include "app/services/messaging/test_phone_error.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

namespace merovin {

namespace {

// An unreadable body or one of another shape becomes an empty object, so callers look up fields
// without a separate error path and find none.
Json objectOf(const HttpResponse& response)
{
    std::optional<Json> body = parseJson(utf8Body(response.body).toUtf8());
    return body && body->is_object() ? std::move(*body) : Json::object();
}

QStringList textsOf(const Json& array)
{
    QStringList texts;
    // Elements of other kinds are skipped, not reported: ["a", 5, "b"] gives a and b.
    for (const Json& element : array) {
        if (element.is_string()) {
            texts.append(QString::fromStdString(element.get<std::string>()));
        }
    }
    return texts;
}

Json requestBody(const QString& phone, const std::optional<QString>& code = std::nullopt)
{
    Json body{{"phone", phone.toStdString()}};
    if (code) {
        body["code"] = code->toStdString();
    }
    return body;
}

void logRefusal(const char* what, const QString& phone, int status)
{
    // Only the shortened number goes into the log, not the full one.
    qCDebug(lcMessaging) << what << TestPhoneApi::lastFour(phone) << "status" << status;
}

} // namespace

TestPhoneApi::TestPhoneApi(ClientSource client, QObject* parent) : QObject(parent), client_(std::move(client))
{
}

void TestPhoneApi::adoptTestMessages(const Json& testMessages)
{
    if (!testMessages.is_object()) {
        return;
    }
    const Json* phones = jsonArray(testMessages, "phones");
    // An object without a phones array means a known, empty list. A value that is no object
    // returned above, keeping the previous list without a signal.
    phones_ = phones ? textsOf(*phones) : QStringList();
    emit changed();
}

void TestPhoneApi::adoptAccountData(const firestore::Map& accountData)
{
    const firestore::Value* messages = accountData.find("testMessages");
    if (!messages || !messages->isMap()) {
        return;
    }
    // Same rules as adoptTestMessages: a missing or differently typed list empties phones_, and
    // elements that are not text are skipped.
    QStringList phones;
    const firestore::Value* list = messages->asMap().find("phones");
    if (list && list->isArray()) {
        for (const firestore::Value& phone : list->asArray()) {
            if (phone.isString()) {
                phones.append(QString::fromStdString(phone.asString()));
            }
        }
    }
    phones_ = phones;
    emit changed();
}

// Asked for at the start of each request, so a changed session is picked up. The coroutines call
// it in their own body, so its exception reaches whoever awaits them.
AuthedHttp TestPhoneApi::client() const
{
    std::optional<AuthedHttp> http = client_ ? client_() : std::nullopt;
    if (!http) {
        throw TestPhoneException::unauthenticated();
    }
    return *http;
}

void TestPhoneApi::replaceFrom(const Json& answer)
{
    const Json* phones = jsonArray(answer, "phones");
    // While no list has been adopted, an answer does not create one; phones_ stays unset until
    // account data arrives.
    if (!phones || !phones_) {
        return;
    }
    phones_ = textsOf(*phones);
    emit changed();
}

QCoro::Task<TestPhoneCode> TestPhoneApi::sendCode(QString phone, std::optional<QString> locale)
{
    const AuthedHttp http = client();
    Json body = requestBody(phone);
    if (locale && !locale->isEmpty()) {
        body["locale"] = locale->toStdString();
    }
    const QString path = QStringLiteral("/account/test-phones");
    const HttpResponse response = co_await http.post(path, std::move(body));
    if (response.status >= 300) {
        logRefusal("Test phone code not sent:", phone, response.status);
        throw TestPhoneException::fromResponse(response);
    }
    const Json answer = objectOf(response);
    const std::optional<std::string> sentTo = jsonString(answer, "phone");
    // Prefers the number as the server writes it, else the trimmed input. A missing
    // alreadyVerified counts as false. The list is not touched, since sending a code verifies
    // nothing.
    co_return TestPhoneCode{sentTo ? QString::fromStdString(*sentTo) : phone.trimmed(),
                            jsonBool(answer, "alreadyVerified") == true};
}

QCoro::Task<QString> TestPhoneApi::verifyCode(QString phone, QString code)
{
    const AuthedHttp http = client();
    const QString path = QStringLiteral("/account/test-phones/verify");
    Json body = requestBody(phone, code);
    const HttpResponse response = co_await http.post(path, std::move(body));
    if (response.status >= 300) {
        logRefusal("Test phone not verified:", phone, response.status);
        throw TestPhoneException::fromResponse(response);
    }
    const Json answer = objectOf(response);
    // Done before the result is returned, so changed() has been emitted by the time the awaiting
    // caller continues.
    replaceFrom(answer);
    const std::optional<std::string> verified = jsonString(answer, "phone");
    co_return verified ? QString::fromStdString(*verified) : phone;
}

QCoro::Task<> TestPhoneApi::removePhone(QString phone)
{
    const AuthedHttp http = client();
    const QString path = QStringLiteral("/account/test-phones");
    Json body = requestBody(phone);
    QCoro::Task<HttpResponse> deleting = http.delete_(path, std::move(body));
    const HttpResponse response = co_await std::move(deleting);
    if (response.status >= 300) {
        TestPhoneException refusal = TestPhoneException::fromResponse(response);
        // A phone the server no longer has counts as removed, so repeating a removal succeeds. The
        // local list stays as it is, because a refusal goes through no replaceFrom.
        if (refusal.code() == u"not_found") {
            co_return;
        }
        throw refusal;
    }
    replaceFrom(objectOf(response));
}

QString TestPhoneApi::lastFour(const QString& phone)
{
    // "5550123" becomes "•••• 0123"; a text of four characters or fewer appears whole after the
    // dots.
    return QStringLiteral("•••• ") + phone.right(4);
}

} // namespace merovin
