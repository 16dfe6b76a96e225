/*
 * Serves the terminal and door routes of the sandbox: a request is matched by path, tied to an
 * account, checked for permission and then passed to one route method. Registrations and
 * controllers are documents in the store, while liveness, planned refusals, received commands and
 * idempotency keys sit in maps that last as long as the object. Controllers run no timer; their
 * check-ins are computed from the clock when somebody asks. The hooks change the same maps the
 * routes read, and a controller document has to exist before setOnline or a door open can reach
 * it.
 */
#include "tools/sandbox/api/terminal_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/firestore/document_service_error.h"

#include <QRandomGenerator>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

constexpr char kControllers[] = "terminal_controllers";
constexpr char kTerminals[] = "terminals";

HttpResponse refuse(int status, const char* error, const char* code)
{
    return HttpResponse::json(status, {{"success", false}, {"error", error}, {"code", code}});
}

std::string newDocumentId()
{
    // sizeof counts the closing NUL, so one is subtracted: 26 + 26 + 10 = 62 characters, and
    // bounded(62) yields indexes 0 to 61.
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 20; ++i) {
        id.push_back(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(kAlphabet) - 1))]);
    }
    return id;
}

std::string textField(const Map& fields, const char* key)
{
    // A missing field and one of another type both read as empty text, so callers compare the
    // result without a separate check for presence.
    const Value* value = fields.find(key);
    return value != nullptr && value->isString() ? value->asString() : std::string();
}

std::optional<qint64> numberField(const Map& fields, const char* key)
{
    const Value* value = fields.find(key);
    if (value == nullptr || !value->isNumber()) {
        return std::nullopt;
    }
    // A stored double loses its fraction toward zero, so 4.9 reads as 4.
    return value->isInteger() ? value->asInteger() : static_cast<qint64>(value->asDouble());
}

std::string trimmed(const std::string& text)
{
    // Strips whitespace at both ends and keeps it inside, so "  Front door " becomes "Front door"
    // and a text of blanks becomes empty, which create and update then refuse.
    return QString::fromStdString(text).trimmed().toStdString();
}

// A whole number of the body; none for anything else.
std::optional<qint64> bodyNumber(const Json& body, const char* key)
{
    const auto found = body.find(key);
    // A number written with a fraction is no integer to the JSON library, so 1.0 counts as missing
    // just as "1" does.
    if (found == body.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    return found->get<qint64>();
}

std::string bodyText(const Json& body, const char* key)
{
    // A value that is not a string is treated like an absent one, so a numeric label ends in the
    // same 400 as no label.
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The documents whose `field` is `value`.
CandidateFilter fieldIs(const char* field, const std::string& value)
{
    FieldCondition condition;
    condition.field = field;
    // A one-element list makes the "one of" condition an equality test.
    condition.oneOf = std::vector<std::string>{value};
    CandidateFilter filter;
    filter.conditions.push_back(std::move(condition));
    return filter;
}

std::string idOf(const StoredDocument& document)
{
    // Takes what follows the first slash: "terminals/abc" gives "abc".
    return document.path.substr(document.path.find('/') + 1);
}

} // namespace

std::optional<HttpResponse> TerminalApi::handle(const HttpRequest& request, const QStringList& segments)
{
    // The path is matched before the token is looked at, so a foreign path gets none instead of a
    // 401. The emptiness test has to precede segments[0], and three or more segments are not a
    // terminals path.
    const bool terminals = !segments.isEmpty() && segments[0] == QLatin1String("terminals") && segments.size() <= 2;
    const bool door = segments == QStringList{QStringLiteral("door"), QStringLiteral("open")};
    if (!terminals && !door) {
        return std::nullopt;
    }
    HttpResponse refusal;
    const std::optional<std::string> account = accountOf(request, refusal);
    if (!account) {
        return refusal;
    }
    // Doors are opened by those who see the account's locations; the door registry is part of them.
    const bool changes = request.method == "POST" || request.method == "PATCH" || request.method == "DELETE";
    // Reads skip this check: a GET needs just a valid sign-in and an account the caller may act
    // in. Other methods, such as PUT, skip it too but end in a 405 below.
    if (changes && !callerMayDo(request, *account, callers_, {door ? "locations.view" : "locations.edit"})) {
        return refuse(403, "Your role doesn't allow this.", "missing-permission");
    }
    if (door) {
        return request.method == "POST" ? openDoor(*account, request) : refuse(405, "Method not allowed", "method");
    }
    if (segments.size() == 1) {
        return request.method == "POST" ? create(*account, request) : refuse(405, "Method not allowed", "method");
    }
    // segments[1] exists here, because door paths and the one-segment terminals path have already
    // returned.
    const std::string tail = segments[1].toStdString();
    // "status" and "discovered" are reserved for GET alone; with PATCH or DELETE the same text is
    // taken as a document id.
    if (request.method == "GET" && tail == "status") {
        return status(*account);
    }
    if (request.method == "GET" && tail == "discovered") {
        return discovered(*account);
    }
    if (request.method == "PATCH") {
        return update(*account, tail, request);
    }
    if (request.method == "DELETE") {
        return remove(*account, tail);
    }
    return refuse(405, "Method not allowed", "method");
}

// Returns the account to act in, or none with `refusal` filled, which handle then sends as it is.
// A failed sign-in gives 401, an account outside the caller's reach 403.
std::optional<std::string> TerminalApi::accountOf(const HttpRequest& request, HttpResponse& refusal)
{
    const QByteArray token = bearerToken(request);
    if (token.isEmpty()) {
        refusal = refuse(401, "Sign in to manage terminals.", "unauthenticated");
        return std::nullopt;
    }
    const CallerResolution resolution = callers_.resolve(token);
    if (resolution.outcome != CallerResolution::Outcome::signedIn) {
        refusal = refuse(401, "Your sign-in has expired. Sign in again.", "invalid-token");
        return std::nullopt;
    }
    const QByteArray acting = request.header("X-Merovin-Account");
    std::string account = acting.toStdString();
    if (account.empty()) {
        const Caller& caller = resolution.caller;
        // Without the header, the first employer is chosen, or the caller's own uid when there is
        // none. The default passes through mayActIn below like a named account.
        account = caller.employers.empty() ? caller.uid : *caller.employers.begin();
    }
    if (!resolution.caller.mayActIn(account)) {
        refusal = refuse(403, "You cannot act in this account.", "account-forbidden");
        return std::nullopt;
    }
    return account;
}

std::optional<StoredDocument> TerminalApi::controller(const std::string& serial)
{
    // The serial becomes part of a document path, and a slash in it would address another path, so
    // such a serial is treated as unknown.
    if (serial.empty() || serial.find('/') != std::string::npos) {
        return std::nullopt;
    }
    return documents_.get(std::string(kControllers) + "/" + serial);
}

// Seeds the live state from the document the first time a serial is met; from then on the map
// entry counts and the document's `online` and `lastSeenAt` are not read again. The reference
// stays valid while other serials are added, since std::map does not move its entries, but
// addUnclaimed erases the entry.
TerminalApi::Live& TerminalApi::liveOf(const StoredDocument& controller)
{
    const std::string serial = idOf(controller);
    auto found = live_.find(serial);
    if (found == live_.end()) {
        Live live;
        const Value* online = controller.fields.find("online");
        // A controller counts as online unless its document holds a boolean false, so a missing or
        // mistyped field means online.
        live.online = online == nullptr || !online->isBoolean() || online->asBool();
        live.seenAtMs = numberField(controller.fields, "lastSeenAt").value_or(clock_.nowMs());
        found = live_.emplace(serial, live).first;
    }
    return found->second;
}

qint64 TerminalApi::lastCheckIn(const Live& live) const
{
    if (!live.online) {
        return live.seenAtMs;
    }
    const qint64 now = clock_.nowMs();
    // With the clock at or before the first check-in there is no later one to compute, and the
    // remainder below never sees a negative difference.
    if (now <= live.seenAtMs) {
        return live.seenAtMs;
    }
    // Rounds down to the latest check-in counted from seenAtMs. With seenAtMs 1000 and now 13500,
    // 12500 % 5000 is 2500, so the answer is 11000.
    return now - (now - live.seenAtMs) % kCheckInEveryMs;
}

bool TerminalApi::setOnline(const std::string& serial, bool online)
{
    const std::optional<StoredDocument> found = controller(serial);
    if (!found) {
        return false;
    }
    Live& live = liveOf(*found);
    // Setting the state it already has changes nothing, so a repeated "online" does not shift the
    // check-in rhythm. The switch is kept in live_ and not written to the document.
    if (live.online != online) {
        // This has to run before `online` flips: lastCheckIn computes the latest check-in only for
        // an online controller, and for an offline one it would return the old seenAtMs.
        live.seenAtMs = online ? clock_.nowMs() : lastCheckIn(live);
        live.online = online;
    }
    return true;
}

void TerminalApi::refuseNextCommand(const std::string& serial, int status, std::string error, std::string code)
{
    // One refusal is held per serial, so a second call replaces the first. It waits until an open
    // has passed the registration and online checks.
    refusals_[serial] = Refusal{status, std::move(error), std::move(code)};
}

void TerminalApi::addUnclaimed(const std::string& serial, const std::string& account, const std::string& model)
{
    StoredDocument document;
    document.path = std::string(kControllers) + "/" + serial;
    document.fields.set("userId", account);
    document.fields.set("model", model);
    document.fields.set("doorCount", 4);
    document.fields.set("readerCount", 2);
    document.fields.set("lastSeenAt", clock_.nowMs());
    document.fields.set("online", true);
    // Drops the cached state so that the next liveOf starts from the `online` and `lastSeenAt`
    // written here. Commands and a planned refusal for the serial stay.
    live_.erase(serial);
    write(std::move(document));
}

Json TerminalApi::commandsOf(const std::string& serial) const
{
    // Starts as an array so that a controller without commands gives [] and not null.
    Json list = Json::array();
    if (const auto found = commands_.find(serial); found != commands_.end()) {
        for (const Json& command : found->second) {
            list.push_back(command);
        }
    }
    return list;
}

std::vector<StoredDocument> TerminalApi::terminalsWithSerial(const std::string& serial)
{
    // Searches across accounts on purpose: create and openDoor need to see another account's
    // registration, and discovered hides a device whoever registered it. Callers compare `userId`
    // themselves.
    return documents_.candidates(kTerminals, fieldIs("serialNumber", serial));
}

bool TerminalApi::isLocationOf(const std::string& locationId, const std::string& account)
{
    if (locationId.empty() || locationId.find('/') != std::string::npos) {
        return false;
    }
    const std::optional<StoredDocument> location = documents_.get("locations/" + locationId);
    // A location of another account gives the same false as a missing one, so the caller's 404
    // does not tell them apart.
    return location && textField(location->fields, "userId") == account;
}

void TerminalApi::write(StoredDocument document)
{
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    // An existing document keeps its creation time and only the update time moves; both come from
    // the sandbox clock.
    if (const std::optional<StoredDocument> before = documents_.get(document.path)) {
        document.createTime = before->createTime;
    } else {
        document.createTime = now;
    }
    document.updateTime = now;
    SqliteTransaction transaction(documents_.database());
    documents_.put(document);
    transaction.commit();
}

HttpResponse TerminalApi::create(const std::string& account, const HttpRequest& request)
{
    const std::optional<Json> body = request.jsonBody();
    if (!body || !body->is_object()) {
        return refuse(400, "A JSON object is required.", "invalid-body");
    }
    const std::string kind = bodyText(*body, "kind");
    if (kind != "vtap" && kind != "zkteco") {
        return refuse(400, "The terminal kind must be vtap or zkteco.", "invalid-kind");
    }
    const std::string serial = trimmed(bodyText(*body, "serialNumber"));
    const std::string label = trimmed(bodyText(*body, "label"));
    const std::string locationId = bodyText(*body, "locationId");
    const std::optional<qint64> door = bodyNumber(*body, "doorNumber");
    if (serial.empty() || serial.find('/') != std::string::npos) {
        return refuse(400, "A serial number is required.", "invalid-serial");
    }
    if (label.empty()) {
        return refuse(400, "A name is required.", "invalid-label");
    }
    // A zkteco device takes doors 1 to 16, a vtap device just door 1. A missing or fractional
    // number is refused here as well.
    if (!door || *door < 1 || *door > 16 || (kind == "vtap" && *door != 1)) {
        return refuse(400, "The door number is out of range.", "invalid-door");
    }
    if (!isLocationOf(locationId, account)) {
        return refuse(404, "This location does not exist.", "location-not-found");
    }
    // One account may register a serial several times, once per door: with door 1 present, door 2
    // passes and door 1 again gives 409. A registration by another account blocks the whole
    // serial, whatever the door.
    for (const StoredDocument& other : terminalsWithSerial(serial)) {
        if (textField(other.fields, "userId") != account) {
            return refuse(409, "This device is registered to another account.", "serial-claimed");
        }
        if (numberField(other.fields, "doorNumber") == *door) {
            return refuse(409, "This door is already registered.", "door-registered");
        }
    }
    try {
        StoredDocument document;
        document.path = std::string(kTerminals) + "/" + newDocumentId();
        document.fields.set("userId", account);
        document.fields.set("kind", kind);
        document.fields.set("serialNumber", serial);
        document.fields.set("locationId", locationId);
        document.fields.set("label", label);
        document.fields.set("doorNumber", *door);
        document.fields.set("readers", firestore::Array{});
        document.fields.set("createdAt", clock_.nowMs());
        if (kind == "zkteco") {
            // Copies the latest check-in at the moment of registration. The field is not refreshed
            // by update, and status computes its own value from the live state.
            if (const std::optional<StoredDocument> seen = controller(serial)) {
                document.fields.set("lastSeenAt", lastCheckIn(liveOf(*seen)));
            }
        }
        // The id has to be read before the document is moved into write.
        const std::string id = idOf(document);
        write(std::move(document));
        return HttpResponse::json(201, {{"success", true}, {"id", id}});
    } catch (const DocumentServiceError& error) {
        // An error of the document service while building or writing the document becomes an
        // answer with that error's own HTTP status.
        return refuse(error.httpCode(), error.what(), "invalid-body");
    }
}

HttpResponse TerminalApi::update(const std::string& account, const std::string& id, const HttpRequest& request)
{
    // An id with a slash would address another path, so it counts as not found. The inner
    // parentheses build a std::string first, since two C strings cannot be added.
    std::optional<StoredDocument> terminal =
        id.empty() || id.find('/') != std::string::npos ? std::nullopt : documents_.get(kTerminals + ("/" + id));
    // Another account's terminal answers the same 404 as a missing one.
    if (!terminal || textField(terminal->fields, "userId") != account) {
        return refuse(404, "This terminal does not exist.", "terminal-not-found");
    }
    const std::optional<Json> body = request.jsonBody();
    if (!body || !body->is_object()) {
        return refuse(400, "A JSON object is required.", "invalid-body");
    }
    // Both label and locationId are required even when one of them stays the same. Kind, serial
    // and door number cannot be changed here, whatever the body holds.
    const std::string label = trimmed(bodyText(*body, "label"));
    const std::string locationId = bodyText(*body, "locationId");
    if (label.empty()) {
        return refuse(400, "A name is required.", "invalid-label");
    }
    if (!isLocationOf(locationId, account)) {
        return refuse(404, "This location does not exist.", "location-not-found");
    }
    terminal->fields.set("label", label);
    terminal->fields.set("locationId", locationId);
    write(std::move(*terminal));
    return HttpResponse::json(200, {{"success", true}});
}

HttpResponse TerminalApi::remove(const std::string& account, const std::string& id)
{
    const std::optional<StoredDocument> terminal =
        id.empty() || id.find('/') != std::string::npos ? std::nullopt : documents_.get(kTerminals + ("/" + id));
    if (!terminal || textField(terminal->fields, "userId") != account) {
        return refuse(404, "This terminal does not exist.", "terminal-not-found");
    }
    SqliteTransaction transaction(documents_.database());
    // Removes the registration alone. The controller's document and live state stay, so once no
    // terminal carries the serial, the controller shows up in discovered again for the account it
    // reports to.
    documents_.remove(terminal->path);
    transaction.commit();
    return HttpResponse::empty(204);
}

HttpResponse TerminalApi::status(const std::string& account)
{
    Json controllers = Json::object();
    const auto owned = documents_.candidates(kTerminals, fieldIs("userId", account));
    for (const StoredDocument& terminal : owned) {
        const std::string serial = textField(terminal.fields, "serialNumber");
        // A controller with several registered doors has several terminal documents; the contains
        // test gives it one entry.
        if (textField(terminal.fields, "kind") != "zkteco" || controllers.contains(serial)) {
            continue;
        }
        const std::optional<StoredDocument> seen = controller(serial);
        // A registered serial that has no controller document is left out of the answer instead of
        // being shown as offline.
        if (!seen) {
            continue;
        }
        const Live& live = liveOf(*seen);
        const qint64 lastSeen = lastCheckIn(live);
        // An online controller's last check-in is less than kCheckInEveryMs old, so that interval
        // has to stay well below the 90'000 ms limit or a live controller could be reported
        // offline between check-ins.
        controllers[serial] = {{"online", live.online && clock_.nowMs() - lastSeen < 90'000},
                               {"lastSeenAt", lastSeen},
                               {"model", textField(seen->fields, "model")},
                               {"firmware", textField(seen->fields, "firmware")},
                               {"doorCount", numberField(seen->fields, "doorCount").value_or(4)},
                               {"readerCount", numberField(seen->fields, "readerCount").value_or(0)}};
    }
    return HttpResponse::json(200, {{"controllers", controllers}});
}

HttpResponse TerminalApi::discovered(const std::string& account)
{
    Json devices = Json::array();
    const auto seen = documents_.candidates(kControllers, fieldIs("userId", account));
    for (const StoredDocument& controller : seen) {
        const std::string serial = idOf(controller);
        // A registration under any account hides the device, which is why `claimed` can be a
        // constant false below.
        if (!terminalsWithSerial(serial).empty()) {
            continue;
        }
        devices.push_back({{"serialNumber", serial},
                           {"model", textField(controller.fields, "model")},
                           {"lastSeenAt", lastCheckIn(liveOf(controller))},
                           {"claimed", false}});
    }
    return HttpResponse::json(200, {{"devices", devices}});
}

HttpResponse TerminalApi::openDoor(const std::string& account, const HttpRequest& request)
{
    const QByteArray key = request.header("Idempotency-Key");
    if (key.size() > kMaxKeyLength) {
        return refuse(400, "The Idempotency-Key is too long.", "invalid-key");
    }
    // Expired keys of all accounts are dropped before the lookup, so an old key counts as new. A
    // key exactly kKeyLifetimeMs old is still remembered; one millisecond later it is gone.
    std::erase_if(openKeys_, [this](const auto& entry) { return entry.second < clock_.nowMs() - kKeyLifetimeMs; });
    // A repeat is answered before the body is parsed and before the door and controller are
    // checked, so it succeeds even if the controller has gone offline since.
    if (!key.isEmpty() && openKeys_.contains({account, key.toStdString()})) {
        return HttpResponse::json(200, {{"success", true}, {"queued", true}});
    }
    const std::optional<Json> body = request.jsonBody();
    if (!body || !body->is_object()) {
        return refuse(400, "A JSON object is required.", "invalid-body");
    }
    const std::string serial = bodyText(*body, "serialNumber");
    const std::string locationId = bodyText(*body, "locationId");
    const std::optional<qint64> door = bodyNumber(*body, "doorId");
    const std::optional<qint64> seconds = bodyNumber(*body, "seconds");
    if (serial.empty() || !door || !seconds || *seconds < 1 || *seconds > 60) {
        return refuse(400, "The door command is incomplete.", "invalid-command");
    }
    // An own matching door wins over foreign ones. `foreign` matters only when none matches, where
    // it turns the 404 into a 403.
    bool foreign = false;
    bool registered = false;
    for (const StoredDocument& terminal : terminalsWithSerial(serial)) {
        if (textField(terminal.fields, "userId") != account) {
            foreign = true;
            continue;
        }
        // Kind, door and location have to match on the same document: door 1 at one location and
        // door 2 at another do not add up to door 2 at the first.
        registered = registered || (textField(terminal.fields, "kind") == "zkteco" &&
                                    numberField(terminal.fields, "doorNumber") == *door &&
                                    textField(terminal.fields, "locationId") == locationId);
    }
    if (!registered) {
        return foreign ? refuse(403, "This door belongs to another account.", "door-forbidden")
                       : refuse(404, "This door is not registered here.", "door-not-found");
    }
    const std::optional<StoredDocument> target = controller(serial);
    // An offline controller answers before the planned refusal is looked up, so the refusal is
    // kept for a later open.
    if (!target || !liveOf(*target).online) {
        return refuse(503, "The controller is offline.", "controller-offline");
    }
    if (const auto refusal = refusals_.find(serial); refusal != refusals_.end()) {
        // Copied because erase destroys the entry the iterator points to. Erasing it makes the
        // refusal work once, and the refused command is not added to commands_.
        const Refusal answer = refusal->second;
        refusals_.erase(refusal);
        return HttpResponse::json(answer.status, {{"success", false}, {"error", answer.error}, {"code", answer.code}});
    }
    commands_[serial].push_back(
        {{"doorId", *door}, {"seconds", *seconds}, {"accountId", account}, {"atMs", clock_.nowMs()}});
    // The key is remembered only after the command is queued, so an open that was refused or met
    // an offline controller can be sent again with the same key.
    if (!key.isEmpty()) {
        openKeys_[{account, key.toStdString()}] = clock_.nowMs();
    }
    return HttpResponse::json(200, {{"success", true}, {"queued", true}});
}

} // namespace merovin::sandbox
