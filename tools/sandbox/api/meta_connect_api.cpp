/*
 * Plays the social sign-in from link to stored connection. A signed-in caller asks for a link,
 * which puts a random state into states_ with the account and provider; the browser page shows
 * that state in a form, and posting the form uses it up and writes the connection. Status,
 * disconnect and page choice then work on the provider list stored per account, which is read
 * whole, changed in memory and written back whole. The mutex guards states_ alone, not those
 * documents.
 */
#include "tools/sandbox/api/meta_connect_api.h"

#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/core/secret_file.h"

#include <QUrlQuery>

namespace merovin::sandbox {

namespace {

// Ten minutes, 600000 ms, between the issue of a state and its end.
constexpr qint64 kStateLifetimeMs = 10 * 60 * 1000;

HttpResponse errorAnswer(int status, const char* error)
{
    return HttpResponse::json(status, {{"error", error}});
}

// A missing key, a value that is not text and an `object` that is no object all give an empty
// string, so callers need just one test.
std::string text(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>()
                                                                                 : std::string();
}

// The title is escaped here, but `body` goes in as markup, so a caller must escape the values it
// puts there. One arg call fills both places, which keeps a "%2" inside the title from being
// replaced in turn.
HttpResponse page(int status, const QString& title, const QString& body)
{
    const QString html = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                        "<body><h1>%1</h1>%2</body></html>")
                             .arg(title.toHtmlEscaped(), body);
    return HttpResponse::text(status, html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace

MetaConnectApi::MetaConnectApi(const TokenIssuer& tokens, DocumentStore& documents, const SandboxClock& clock,
                               QStringList configuredProviders)
    : tokens_(tokens), documents_(documents), clock_(clock), configured_(std::move(configuredProviders))
{
}

// An empty uid means that the token did not verify; handle() turns it into a 401.
QString MetaConnectApi::callerUid(const HttpRequest& request) const
{
    const IdTokenCheck check = tokens_.verifyIdToken(bearerToken(request));
    return check.outcome == IdTokenCheck::Outcome::valid ? check.uid : QString();
}

std::optional<HttpResponse> MetaConnectApi::handle(const HttpRequest& request, const QStringList& segments)
{
    const QString path = segments.join(QLatin1Char('/'));
    // Tested before the ID token, since these requests are identified by their state instead. A
    // method other than GET goes to authorize(), which refuses all but POST.
    if (path == QLatin1String("sandbox/meta/authorize")) {
        return request.method == "GET" ? authorizePage(request) : authorize(request);
    }
    if (!path.startsWith(QLatin1String("api/integrations/meta/"))) {
        return std::nullopt;
    }
    const QString operation = path.mid(QStringLiteral("api/integrations/meta/").size());
    // Unknown operations leave before the token check, so they answer as a path not served and not
    // as 401.
    if (operation != QLatin1String("status") && operation != QLatin1String("start") &&
        operation != QLatin1String("pages")) {
        return std::nullopt;
    }
    const QString uid = callerUid(request);
    if (uid.isEmpty()) {
        return errorAnswer(401, "unauthenticated");
    }
    if (operation == QLatin1String("status")) {
        return status(request, uid);
    }
    if (operation == QLatin1String("start")) {
        return request.method == "POST" ? start(request, uid) : errorAnswer(405, "method_not_allowed");
    }
    return pages(request, uid);
}

// The list returned is a copy: a change to it lasts only once storeProviders() has written it.
Json MetaConnectApi::storedProviders(const QString& uid)
{
    const auto document = documents_.get("meta_connections/" + uid.toStdString());
    const firestore::Value* providers = document ? document->fields.find("providers") : nullptr;
    return providers && providers->isArray() ? documentJson(*providers) : Json::array();
}

void MetaConnectApi::storeProviders(const QString& uid, const Json& providers)
{
    const std::string path = "meta_connections/" + uid.toStdString();
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    // An existing document keeps its other fields and its creation time; a first connection starts
    // a new one with both times set to now.
    StoredDocument document = documents_.get(path).value_or(StoredDocument{path, {}, now, now});
    document.fields.set("providers", valueOf(providers));
    document.updateTime = now;
    documents_.put(document);
}

Json MetaConnectApi::profile()
{
    const auto document = documents_.get("sandbox_social/profile");
    Json fields = Json::object();
    if (document) {
        for (const auto& [key, value] : document->fields) {
            fields[key] = documentJson(value);
        }
    }
    return fields;
}

HttpResponse MetaConnectApi::status(const HttpRequest& request, const QString& uid)
{
    Json providers = storedProviders(uid);
    if (request.method == "DELETE") {
        const QString provider = queryText(request, QStringLiteral("provider"));
        if (provider.isEmpty()) {
            return errorAnswer(400, "provider is required");
        }
        Json kept = Json::array();
        bool removed = false;
        // Every entry of the provider is dropped, and nothing is written when none matched.
        for (const Json& entry : providers) {
            if (text(entry, "provider") == provider.toStdString()) {
                removed = true;
                continue;
            }
            kept.push_back(entry);
        }
        if (!removed) {
            return errorAnswer(404, "Not connected.");
        }
        storeProviders(uid, kept);
        return HttpResponse::json(200, {{"disconnected", provider.toStdString()}});
    }
    if (request.method != "GET") {
        return errorAnswer(405, "method_not_allowed");
    }
    // Stored connections as they are (configured when their provider is), then each configured provider
    // that was never connected.
    Json list = Json::array();
    QStringList seen;
    // Taken by value, so the configured flag goes into the answer and not into the stored list.
    for (Json entry : providers) {
        if (!entry.is_object()) {
            continue;
        }
        const QString provider = QString::fromStdString(text(entry, "provider"));
        if (configured_.contains(provider)) {
            entry["configured"] = true;
        }
        seen.append(provider);
        list.push_back(entry);
    }
    // A provider already listed is skipped here; with facebook stored and both configured, only
    // instagram is added as not connected.
    for (const QString& provider : configured_) {
        if (!seen.contains(provider)) {
            list.push_back({{"provider", provider.toStdString()}, {"configured", true}, {"connected", false}});
        }
    }
    return HttpResponse::json(200, {{"providers", list}});
}

HttpResponse MetaConnectApi::start(const HttpRequest& request, const QString& uid)
{
    // A body that does not parse counts as an empty object and so ends in the unknown provider
    // answer.
    const Json body = parseJson(request.body).value_or(Json::object());
    const QString provider = QString::fromStdString(text(body, "provider"));
    if (provider != QLatin1String("facebook") && provider != QLatin1String("instagram")) {
        return errorAnswer(400, "Unknown provider.");
    }
    // A known provider that is switched off gets 409, apart from the 400 of an unknown name.
    if (!configured_.contains(provider)) {
        return errorAnswer(409, "This provider is not configured.");
    }
    const QString state = randomAlphanumeric(32);
    {
        const std::lock_guard lock(mutex_);
        // The state carries the account and provider, which is how authorize() later knows whose
        // list to change without a token.
        states_[state] = {uid, provider, clock_.nowMs() + kStateLifetimeMs};
    }
    // baseUrl_ is empty until setBaseUrl() is called, and the link is then only a path.
    const QString url = baseUrl_ + QStringLiteral("/sandbox/meta/authorize?state=") + state;
    return HttpResponse::json(200, {{"authorizationUrl", url.toStdString()}});
}

HttpResponse MetaConnectApi::authorizePage(const HttpRequest& request)
{
    const QString state = queryText(request, QStringLiteral("state"));
    PendingState pending;
    {
        const std::lock_guard lock(mutex_);
        const auto found = states_.find(state);
        // The end itself is already too late: a state issued at 1000 works up to 600999 and is
        // refused at 601000.
        if (found == states_.end() || found->second.expiresMs <= clock_.nowMs()) {
            return page(400, QStringLiteral("Sign-in link not valid"),
                        QStringLiteral("<p>This sign-in link was already used or is not valid.</p>"));
        }
        // Copied so that the lock can go before the profile is read. The entry stays in the map,
        // so the page can be loaded again until the form is posted.
        pending = found->second;
    }
    const Json social = profile();
    const QString name = QString::fromStdString(text(social, "name"));
    // Each value is escaped because page() inserts this markup unchanged. The hidden field hands
    // the state on to the POST.
    const QString form = QStringLiteral("<p>Merovin asks to read the profile of <b>%1</b> on %2.</p>"
                                        "<form method=\"post\" action=\"/sandbox/meta/authorize\">"
                                        "<input type=\"hidden\" name=\"state\" value=\"%3\">"
                                        "<button type=\"submit\">Allow</button></form>")
                             .arg(name.toHtmlEscaped(), pending.provider.toHtmlEscaped(), state.toHtmlEscaped());
    return page(200, QStringLiteral("Connect your account"), form);
}

HttpResponse MetaConnectApi::authorize(const HttpRequest& request)
{
    if (request.method != "POST") {
        return errorAnswer(405, "method_not_allowed");
    }
    const QString state = QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("state"));
    PendingState pending;
    {
        // Finding and erasing share one lock, so of two posts with the same state only one gets
        // through. The entry is copied before the erase, which ends the iterator.
        const std::lock_guard lock(mutex_);
        const auto found = states_.find(state);
        if (found == states_.end() || found->second.expiresMs <= clock_.nowMs()) {
            return page(400, QStringLiteral("Sign-in link not valid"),
                        QStringLiteral("<p>This sign-in link was already used or is not valid.</p>"));
        }
        pending = found->second;
        states_.erase(found); // single use
    }
    const Json social = profile();
    Json entry{{"provider", pending.provider.toStdString()}, {"connected", true}, {"expired", false}};
    Json account{{"id", text(social, "id")}, {"name", text(social, "name")}};
    if (!text(social, "username").empty()) {
        account["username"] = text(social, "username");
    }
    if (!text(social, "pictureUrl").empty()) {
        account["pictureUrl"] = text(social, "pictureUrl");
    }
    if (pending.provider == QLatin1String("facebook")) {
        const Json pagesOf = social.contains("pages") && social["pages"].is_array() ? social["pages"] : Json::array();
        entry["pages"] = pagesOf;
        // A single page is chosen at once and becomes the account. With two or more the profile
        // stays as the account and needsSelection is true until pages() stores a choice; with none
        // the profile stays and nothing is asked for.
        if (pagesOf.size() == 1) {
            account = pagesOf[0];
        }
        entry["needsSelection"] = pagesOf.size() > 1;
    }
    entry["account"] = account;
    Json providers = Json::array();
    // The new entry takes the place of an earlier one for the same provider and moves to the end;
    // the others keep their order.
    for (const Json& stored : storedProviders(pending.uid)) {
        if (text(stored, "provider") != pending.provider.toStdString()) {
            providers.push_back(stored);
        }
    }
    providers.push_back(entry);
    storeProviders(pending.uid, providers);
    return page(200, QStringLiteral("Connected"), QStringLiteral("<p>You can go back to Merovin now.</p>"));
}

HttpResponse MetaConnectApi::pages(const HttpRequest& request, const QString& uid)
{
    // `facebook` points into this list, so changes made through it are in what storeProviders()
    // writes. Adding or removing entries after the search could leave the pointer invalid.
    Json providers = storedProviders(uid);
    Json* facebook = nullptr;
    for (Json& entry : providers) {
        // text() is empty for an entry that is no object, so value() is asked only of objects.
        if (text(entry, "provider") == "facebook" && entry.value("connected", false)) {
            facebook = &entry;
        }
    }
    if (facebook == nullptr) {
        return errorAnswer(409, "Connect Facebook first.");
    }
    // A copy, so `candidate` does not refer into the entry that is being changed below.
    const Json listed =
        facebook->contains("pages") && (*facebook)["pages"].is_array() ? (*facebook)["pages"] : Json::array();
    if (request.method == "GET") {
        return HttpResponse::json(200, {{"pages", listed}});
    }
    if (request.method != "POST") {
        return errorAnswer(405, "method_not_allowed");
    }
    // A missing or malformed pageId becomes empty, matches no candidate and gives 400.
    const std::string pageId = text(parseJson(request.body).value_or(Json::object()), "pageId");
    for (const Json& candidate : listed) {
        if (!pageId.empty() && text(candidate, "id") == pageId) {
            (*facebook)["account"] = candidate;
            (*facebook)["needsSelection"] = false;
            storeProviders(uid, providers);
            return HttpResponse::json(200, {{"pageId", pageId}});
        }
    }
    return errorAnswer(400, "That Page is not one of yours.");
}

// Changes the first entry of the provider and ignores flags that are not boolean, so a body
// without a usable flag still answers 200 with the entry as it was. No token is looked at here;
// the account comes from the body.
HttpResponse MetaConnectApi::adminChange(const Json& body)
{
    const QString uid = QString::fromStdString(text(body, "uid"));
    const std::string provider = text(body, "provider");
    Json providers = storedProviders(uid);
    for (Json& entry : providers) {
        if (text(entry, "provider") == provider) {
            if (body.contains("expired") && body["expired"].is_boolean()) {
                entry["expired"] = body["expired"];
            }
            if (body.contains("needsSelection") && body["needsSelection"].is_boolean()) {
                entry["needsSelection"] = body["needsSelection"];
            }
            storeProviders(uid, providers);
            return HttpResponse::json(200, {{"provider", entry}});
        }
    }
    return errorAnswer(404, "Not connected.");
}

} // namespace merovin::sandbox
