/*
 * Serves an account's test phones, the message price list and the reader key lookup by API key. A
 * test phone passes through two requests: the first stores a hashed code and puts the plain one in
 * the outbox, the second checks it and writes the number into the users document. The pending code
 * lives in an SQLite table, reached through the document store's own database, so one transaction
 * spans both the code row and the user's document. Test phone requests must pass the caller and
 * permission checks before any phone step runs, while the reader key lookup depends on the API key
 * alone.
 */
#include "tools/sandbox/api/account_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/core/digest.h"
#include "tools/sandbox/firestore/read_counts.h"

#include <QRandomGenerator>
#include <QRegularExpression>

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

// Carries the same code under two keys, whereas errorAnswer fills "error" alone; the reader key
// route and unknown paths use that shorter form.
HttpResponse refusal(int status, const char* code)
{
    return HttpResponse::json(status, {{"code", code}, {"error", code}});
}

std::string usersPath(const std::string& account)
{
    return "users/" + account;
}

// The account's verified numbers as its users document holds them.
std::vector<std::string> testPhonesOf(const StoredDocument& user)
{
    // A missing or differently typed testMessages or phones gives an empty list, and entries that
    // are not strings are skipped, so they do not count towards the limit.
    std::vector<std::string> phones;
    const firestore::Value* messages = field(user.fields, "testMessages");
    const firestore::Value* list = messages && messages->isMap() ? messages->asMap().find("phones") : nullptr;
    if (list && list->isArray()) {
        for (const firestore::Value& phone : list->asArray()) {
            if (phone.isString()) {
                phones.push_back(phone.asString());
            }
        }
    }
    return phones;
}

// Takes the document by value because it edits the copy before storing it. Other keys inside
// testMessages survive, since just "phones" is replaced.
void storeTestPhones(DocumentStore& documents, StoredDocument user, const std::vector<std::string>& phones)
{
    firestore::Array list;
    for (const std::string& phone : phones) {
        list.push_back(firestore::Value(phone));
    }
    firestore::Value* messages = user.fields.find("testMessages");
    if (!messages || !messages->isMap()) {
        user.fields.set("testMessages", firestore::Map{});
        // The pointer has to be fetched again: the earlier one was null or referred to the value
        // that was just replaced.
        messages = user.fields.find("testMessages");
    }
    messages->asMap().set("phones", firestore::Value(std::move(list)));
    documents.put(user);
}

Json phonesJson(const std::vector<std::string>& phones)
{
    Json list = Json::array();
    for (const std::string& phone : phones) {
        list.push_back(phone);
    }
    return list;
}

// "+" and 7 to 15 digits once spaces are taken out, else empty.
std::string normalisedPhone(const Json& body)
{
    // "+385 91 234 5678" becomes "+385912345678" and passes with 12 digits. "0912345678" lacks the
    // plus and gives an empty string, as does a number written with dashes. Stored numbers and
    // table keys use this form, so differently spaced input finds the same row.
    QString phone = QString::fromStdString(jsonString(body, "phone", "")).remove(QLatin1Char(' '));
    static const QRegularExpression shape(QStringLiteral("^\\+[0-9]{7,15}$"));
    return shape.match(phone).hasMatch() ? phone.toStdString() : std::string();
}

bool contains(const std::vector<std::string>& phones, const std::string& phone)
{
    return std::find(phones.begin(), phones.end(), phone) != phones.end();
}

} // namespace

AccountApi::AccountApi(DocumentStore& documents, PassApi& callers, AccountStore& outbox, const SandboxClock& clock)
    : documents_(documents), callers_(callers), outbox_(outbox), clock_(clock)
{
    // The primary key allows one pending code per account and number, which sendCode relies on
    // when it replaces a row.
    documents_.database().exec("CREATE TABLE IF NOT EXISTS test_phone_codes (account TEXT NOT NULL, phone TEXT NOT "
                               "NULL, code_hash TEXT NOT NULL, sent_at INTEGER NOT NULL, attempts INTEGER NOT NULL, "
                               "PRIMARY KEY (account, phone))");
}

// Whole segment lists are compared, so a longer path such as test-phones/verify/x is answered with
// 404. The reader key route branches off first because its caller has no signed-in account to
// resolve.
HttpResponse AccountApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments == QStringList{QStringLiteral("nfc-key")}) {
        if (request.method != "GET") {
            return errorAnswer(405, "method_not_allowed");
        }
        return nfcKey(request);
    }
    const bool phones = segments == QStringList{QStringLiteral("test-phones")};
    const bool verify = segments == QStringList{QStringLiteral("test-phones"), QStringLiteral("verify")};
    if (!phones && !verify) {
        return errorAnswer(404, "not_found");
    }
    if ((verify && request.method != "POST") || (phones && request.method != "POST" && request.method != "DELETE")) {
        return refusal(405, "method_not_allowed");
    }
    HttpResponse denied;
    const std::optional<std::string> account = callers_.accountOf(request, denied);
    if (!account) {
        // Keeps the status the caller check chose but replaces its body, so that this route's
        // refusals all have the same two keys.
        return HttpResponse::json(denied.status, {{"code", "unauthenticated"}, {"error", "unauthenticated"}});
    }
    // Test phones are for those who may create or edit templates.
    if (!callers_.callerMay(request, *account, {"templates.create", "templates.edit"})) {
        return refusal(403, "missing_permission");
    }
    // A body that is absent or does not parse counts as an empty object. The phone is then empty,
    // and each handler refuses it in its own way: "invalid" when sending, "missing" when
    // verifying, "not_found" when removing.
    const Json body = request.jsonBody().value_or(Json::object());
    if (!body.is_object()) {
        return refusal(400, "invalid");
    }
    SqliteTransaction transaction(documents_.database());
    HttpResponse answer = verify                     ? verifyCode(*account, body)
                          : request.method == "POST" ? sendCode(*account, body)
                                                     : removePhone(*account, body);
    // Commits after refusals too, because a wrong try's raised counter and the deletion of an
    // expired code have to last although the answer is an error.
    transaction.commit();
    return answer;
}

HttpResponse AccountApi::sendCode(const std::string& account, const Json& body)
{
    const std::string phone = normalisedPhone(body);
    if (phone.empty()) {
        return refusal(400, "invalid");
    }
    const std::optional<StoredDocument> user = documents_.get(usersPath(account));
    if (!user) {
        return refusal(404, "not_found");
    }
    const std::vector<std::string> phones = testPhonesOf(*user);
    // Checked before the limit, so an account that already has three numbers still gets a success
    // for one of them, and no code is sent.
    if (contains(phones, phone)) {
        return HttpResponse::json(200, {{"phone", phone}, {"alreadyVerified", true}});
    }
    if (phones.size() >= kMaxTestPhones) {
        return refusal(409, "too_many_phones");
    }
    const qint64 now = clock_.nowMs();
    auto sent = documents_.database().prepare("SELECT sent_at FROM test_phone_codes WHERE account = ? AND phone = ?");
    sent.bind(1, account).bind(2, phone);
    // Without an earlier row there is nothing to wait for. With a code sent at 100,000 ms, a
    // request at 129,999 is refused and one at 130,000 goes through.
    if (sent.step() && now - sent.columnInt(0) < kResendAfterMs) {
        return refusal(429, "rate_limited");
    }
    // Draws 0 to 999,999 and pads to six digits, so 42 becomes "000042".
    const QString code =
        QString::number(QRandomGenerator::system()->bounded(1'000'000)).rightJustified(6, QLatin1Char('0'));
    // Replacing the row makes the previous code useless and sets the attempts back to 0. The table
    // receives the hash, while the plain code goes to the outbox below.
    documents_.database()
        .prepare("INSERT OR REPLACE INTO test_phone_codes (account, phone, code_hash, sent_at, attempts) VALUES (?, ?, "
                 "?, ?, 0)")
        .bind(1, account)
        .bind(2, phone)
        .bind(3, sha256Hex(code))
        .bind(4, now)
        .run();
    outbox_.addToOutbox({0, QString::fromStdString(phone), QStringLiteral("testPhoneCode"), code, QString(), now});
    return HttpResponse::json(200, {{"phone", phone}, {"alreadyVerified", false}});
}

HttpResponse AccountApi::verifyCode(const std::string& account, const Json& body)
{
    const std::string phone = normalisedPhone(body);
    const QString code = QString::fromStdString(jsonString(body, "code", ""));
    auto pending = documents_.database().prepare(
        "SELECT code_hash, sent_at, attempts FROM test_phone_codes WHERE account = ? AND phone = ?");
    pending.bind(1, account).bind(2, phone);
    if (phone.empty() || !pending.step()) {
        return refusal(400, "missing");
    }
    // The columns are copied out first, since the steps below may update or delete the very row
    // they came from.
    const QString hash = QString::fromStdString(pending.columnText(0));
    const qint64 sentAt = pending.columnInt(1);
    const qint64 attempts = pending.columnInt(2);
    auto forget = [&] {
        documents_.database()
            .prepare("DELETE FROM test_phone_codes WHERE account = ? AND phone = ?")
            .bind(1, account)
            .bind(2, phone)
            .run();
    };
    // The limit itself still counts as valid: a code is accepted at exactly 600,000 ms and expires
    // at 600,001. This test precedes the attempts test, so a used-up code is also deleted once it
    // is too old.
    if (clock_.nowMs() - sentAt > kCodeLifetimeMs) {
        forget();
        return refusal(400, "expired");
    }
    // The fifth wrong try raises the counter from 4 to 5. From then on even the right code is
    // refused here, until sendCode writes a new row or this one expires.
    if (attempts >= kMaxAttempts) {
        return refusal(429, "too_many_attempts");
    }
    if (!equalInConstantTime(sha256Hex(code).toLatin1(), hash.toLatin1())) {
        documents_.database()
            .prepare("UPDATE test_phone_codes SET attempts = attempts + 1 WHERE account = ? AND phone = ?")
            .bind(1, account)
            .bind(2, phone)
            .run();
        return refusal(400, "wrong");
    }
    const std::optional<StoredDocument> user = documents_.get(usersPath(account));
    if (!user) {
        return refusal(404, "not_found");
    }
    std::vector<std::string> phones = testPhonesOf(*user);
    if (!contains(phones, phone)) {
        // The limit is tested again because several numbers can have codes pending at once. With
        // two numbers stored and two codes out, the first verified takes the third place and the
        // second is refused here, its code row left in place.
        if (phones.size() >= kMaxTestPhones) {
            return refusal(409, "too_many_phones");
        }
        phones.push_back(phone);
        storeTestPhones(documents_, *user, phones);
    }
    // Reached on success alone, which makes a code usable once.
    forget();
    return HttpResponse::json(200, {{"phone", phone}, {"phones", phonesJson(phones)}});
}

HttpResponse AccountApi::removePhone(const std::string& account, const Json& body)
{
    const std::string phone = normalisedPhone(body);
    const std::optional<StoredDocument> user = documents_.get(usersPath(account));
    // No user document gives an empty list, so the check below also guards the later use of *user.
    std::vector<std::string> phones = user ? testPhonesOf(*user) : std::vector<std::string>();
    if (phone.empty() || !contains(phones, phone)) {
        return refusal(404, "not_found");
    }
    phones.erase(std::find(phones.begin(), phones.end(), phone));
    storeTestPhones(documents_, *user, phones);
    return HttpResponse::json(200, {{"phones", phonesJson(phones)}});
}

// Any resolved account may read the prices, with no template permission needed, and a failed
// caller check is returned unchanged. Without a stored price document the answer is still 200,
// with empty channels.
HttpResponse AccountApi::rates(const HttpRequest& request)
{
    if (request.method != "GET") {
        return refusal(405, "method_not_allowed");
    }
    HttpResponse denied;
    if (!callers_.accountOf(request, denied)) {
        return denied;
    }
    Json channels = Json::object();
    const std::optional<StoredDocument> stored = documents_.get("config/messagingRates");
    const firestore::Value* list = stored ? field(stored->fields, "channels") : nullptr;
    if (list && list->isMap()) {
        for (const auto& [id, entry] : list->asMap()) {
            const firestore::Value* cents = entry.isMap() ? entry.asMap().find("cents") : nullptr;
            // Integer and fractional prices keep their kind, so 7 stays 7 and 7.5 stays 7.5. A
            // channel whose cents are missing or of another type is left out.
            if (cents && cents->isInteger()) {
                channels[id] = {{"cents", cents->asInteger()}};
            } else if (cents && cents->isDouble()) {
                channels[id] = {{"cents", cents->asDouble()}};
            }
        }
    }
    return HttpResponse::json(200, {{"currency", "EUR"}, {"channels", channels}});
}

HttpResponse AccountApi::nfcKey(const HttpRequest& request)
{
    const QByteArray apiKey = request.header("X-API-Key");
    if (apiKey.isEmpty()) {
        return errorAnswer(401, "unauthenticated");
    }
    // Both sides are hashed before the comparison, so it works on digests of equal length whatever
    // the length of the keys.
    const QByteArray wanted = sha256Hex(QString::fromUtf8(apiKey)).toLatin1();
    for (const StoredDocument& user : documents_.candidates("users", {})) {
        const firestore::Value* key = field(user.fields, "apiKey");
        if (!key || !key->isString() ||
            !equalInConstantTime(sha256Hex(QString::fromStdString(key->asString())).toLatin1(), wanted)) {
            continue;
        }
        // Strips the collection from the path, so "users/u1" is counted under "u1". It runs before
        // the reader key is looked for, so a request that ends in 404 is counted as well.
        ReadCounts::instance().addRequest(user.path.substr(user.path.find('/') + 1), "/api/account/nfc-key");
        Json answer = Json::object();
        if (const firestore::Value* privateKey = field(user.fields, "privateKey"); privateKey && privateKey->isMap()) {
            // Either form is enough. Empty strings are skipped, so an answer that stays empty
            // means the account has no reader key.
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
            // The version is optional: if it is absent or not an integer, the key is returned
            // without it.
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
