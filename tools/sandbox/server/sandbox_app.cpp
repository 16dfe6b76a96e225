/*
 * Builds the sandbox's services over one database and routes each HTTP request to one of them.
 * Construction checks the data folder and database, loads or creates the keys, and registers the
 * admin operations that steer the simulated services; seedIfEmpty can then fill an empty database.
 * handle() tries the routes from top to bottom and takes the first that matches, so the order of
 * its tests is part of the behaviour. isRead tells a server which requests a ReadReplica may
 * answer instead of handle(). Links to verification documents are held in the app object, not in
 * the database.
 */
#include "tools/sandbox/server/sandbox_app.h"

#include "platform/files/owner_only.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/seed/seed_loader.h"
#include "tools/sandbox/server/database_damaged_error.h"

#include <QDir>

namespace merovin::sandbox {

namespace {

// Hands the folder back so that the check can be nested in the expression that builds the database
// path: no path is formed for a folder that could not be made.
QString prepared(const QString& directory)
{
    if (!ensureOwnerOnlyFolder(directory)) {
        throw std::runtime_error("cannot create the data folder " + directory.toStdString());
    }
    return directory;
}

// Error texts from SQLite may span several lines, while DatabaseDamagedError promises a message of
// one.
std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// The database file of the data folder, owner-only, once it has passed the integrity check.
QString checkedDatabase(const QString& directory)
{
    const QString path = databaseFileOf(prepared(directory));
    // In its write-ahead mode SQLite keeps recent commits in the "-wal" file and shared state in
    // "-shm", so restricting the main file alone would leave data open to other users. This comes
    // before the first connection opens the database.
    if (!ensureOwnerOnlyFile(path) || !restrictToOwner(path + QStringLiteral("-wal")) ||
        !restrictToOwner(path + QStringLiteral("-shm"))) {
        throw std::runtime_error("cannot restrict the database " + path.toStdString() + " to its owner");
    }
    std::optional<std::string> problem;
    try {
        // The connection lives only inside this block and is closed again before the path is
        // returned, and so before db_ opens its own. The problem text is declared outside because
        // it is needed after that.
        SqliteDatabase db(path);
        problem = db.quickCheckProblem();
    } catch (const SqliteError& error) {
        throw DatabaseDamagedError("the database " + path.toStdString() + " cannot be used (" + oneLine(error.what()) +
                                   "); restore it from a copy or use an empty data folder");
    }
    if (problem) {
        throw DatabaseDamagedError("the database " + path.toStdString() + " is damaged (" + oneLine(*problem) +
                                   "); restore it from a copy or use an empty data folder");
    }
    return path;
}

HttpResponse notFound()
{
    return HttpResponse::json(404, {{"error", {{"code", 404}, {"message", "Not Found"}, {"status", "NOT_FOUND"}}}});
}

// The custom methods of the document API that only read.
const QStringList kReadMethods = {QStringLiteral("batchGet"), QStringLiteral("runQuery"),
                                  QStringLiteral("runAggregationQuery"), QStringLiteral("listCollectionIds")};

// A read inside a transaction is noted by the one service that later judges the commit.
bool namesTransaction(const HttpRequest& request)
{
    // A plain text search instead of parsing, which may hit too often: a query that merely
    // mentions a field named "transaction" also counts. Such a hit only makes isRead refuse the
    // request, so it is answered by the main service rather than a replica.
    return request.rawQuery.contains("transaction=") || request.body.contains("\"transaction\"") ||
           request.body.contains("\"newTransaction\"");
}

} // namespace

HttpResponse internalErrorAnswer()
{
    // ReadReplica gives the same answer. The exception's own text goes to the log and not to the
    // client.
    return HttpResponse::json(500, {{"error", {{"code", 500}, {"message", "Internal error"}, {"status", "INTERNAL"}}}});
}

// The one place that names the file, so that the app and each ReadReplica open the same database.
QString databaseFileOf(const QString& dataDirectory)
{
    return dataDirectory + QStringLiteral("/sandbox.sqlite");
}

// Whatever is not recognized as a read gives false, since a write sent to a replica would bypass
// the connection meant for writing.
bool SandboxApp::isRead(const HttpRequest& request)
{
    const QStringList segments = request.pathSegments();
    if (segments.isEmpty()) {
        return false;
    }
    // Everything under the search root goes to the search service, whatever the HTTP method.
    if (segments[0] == QLatin1String("1")) {
        return true;
    }
    if (segments[0] != QLatin1String("v1")) {
        return false;
    }
    if (namesTransaction(request)) {
        return false;
    }
    if (request.method == "GET") {
        return true;
    }
    // A custom method is the text after the last colon of the last segment: "documents:runQuery"
    // gives "runQuery", which is listed, while "documents:commit" gives "commit", which is not.
    // Without a colon a POST is no read.
    const qsizetype colon = segments.last().lastIndexOf(QLatin1Char(':'));
    return request.method == "POST" && colon >= 0 && kReadMethods.contains(segments.last().mid(colon + 1));
}

SandboxApp::SandboxApp(const SandboxOptions& options) : SandboxApp(options, std::make_unique<SandboxClock>())
{
}

// checkedDatabase runs as the argument of db_, so no lasting connection is opened on a damaged
// file, and its exception ends the construction. tokens_ and locationApi_ load the same
// "signing.key" and therefore work with one key. The services hold on to each other and to the
// clock, and the lambdas below capture `this`, so the app must stay at its address once built.
SandboxApp::SandboxApp(const SandboxOptions& options, std::unique_ptr<SandboxClock> clock)
    : clock_(std::move(clock)), db_(checkedDatabase(options.dataDirectory), SqliteOptions{.foreignKeys = true}),
      adminKey_(loadOrCreateSecret(options.dataDirectory + QStringLiteral("/admin.key"), 32).toHex()), accounts_(db_),
      documents_(db_), objects_(db_, options.dataDirectory + QStringLiteral("/objects")),
      hasher_(options.passwordIterations),
      tokens_(loadOrCreateSecret(options.dataDirectory + QStringLiteral("/signing.key"), 32), options.projectId,
              *clock_),
      callers_(documents_, tokens_), auth_(accounts_, tokens_, hasher_, *clock_, options.apiKeys, QString()),
      documentService_(documents_, callers_, *clock_), storage_(objects_, callers_, *clock_),
      search_(documents_, callers_, options.searchApplicationId, options.searchApiKey),
      admin_(accounts_, documents_, tokens_, *clock_, adminKey_, passApiFailure_),
      signIn_(accounts_, auth_, tokens_, documents_, *clock_), account_(documents_, passApi_, accounts_, *clock_),
      passApi_(documents_, callers_, *clock_, accounts_, passApiFailure_),
      accountSetup_(tokens_, documents_, objects_, *clock_, options.projectId + QStringLiteral(".appspot.com")),
      membershipPlans_(documents_, callers_, *clock_, faults_), campaigns_(documents_, callers_, *clock_, faults_),
      stripePrices_(documents_, callers_, *clock_, faults_), companies_(documents_, callers_, *clock_),
      invoices_(documents_, callers_, objects_, *clock_, options.projectId + QStringLiteral(".appspot.com")),
      locationApi_(documents_, callers_, *clock_,
                   loadOrCreateSecret(options.dataDirectory + QStringLiteral("/signing.key"), 32)),
      templateApi_(documents_, callers_, objects_, *clock_, options.projectId + QStringLiteral(".appspot.com")),
      metaConnect_(tokens_, documents_, *clock_, options.metaProviders),
      aiDraft_(tokens_, documents_, templateApi_, options.aiFrameDelayMs), terminalApi_(documents_, callers_, *clock_),
      teamApi_(documents_, callers_, accounts_, *clock_), bucket_(options.projectId + QStringLiteral(".appspot.com"))
{
    admin_.addOperation(QStringLiteral("issueInvoice"), [this](const Json& body) { return invoices_.issue(body); });
    admin_.addOperation(QStringLiteral("nextLocationAnswer"), [this](const Json& body) {
        // A body without "status" arms a 500, so the bare operation already simulates a failing
        // location service.
        locationApi_.setNextLocationAnswer(static_cast<int>(jsonInt(body, "status", 500)),
                                           jsonString(body, "body", ""));
        return HttpResponse::json(200, {{"success", true}});
    });
    admin_.addOperation(QStringLiteral("rotateCameraToken"), [this](const Json& body) {
        locationApi_.rotateCameraToken(jsonString(body, "accountId", ""));
        return HttpResponse::json(200, {{"success", true}});
    });
    // The simulated door controllers: {serialNumber, online}, {serialNumber, status, error, code},
    // {serialNumber, accountId, model}, {serialNumber}.
    admin_.addOperation(QStringLiteral("controllerOnline"), [this](const Json& body) {
        // Leaving out "online" switches the controller on. An unknown serial number is reported as
        // 404 with success false.
        const bool known = terminalApi_.setOnline(jsonString(body, "serialNumber", ""), jsonBool(body, "online", true));
        return HttpResponse::json(known ? 200 : 404, {{"success", known}});
    });
    admin_.addOperation(QStringLiteral("controllerRefusal"), [this](const Json& body) {
        terminalApi_.refuseNextCommand(jsonString(body, "serialNumber", ""),
                                       static_cast<int>(jsonInt(body, "status", 409)), jsonString(body, "error", ""),
                                       jsonString(body, "code", ""));
        return HttpResponse::json(200, {{"success", true}});
    });
    admin_.addOperation(QStringLiteral("controllerUnclaimed"), [this](const Json& body) {
        terminalApi_.addUnclaimed(jsonString(body, "serialNumber", ""), jsonString(body, "accountId", ""),
                                  jsonString(body, "model", "ZKTeco C3-400"));
        return HttpResponse::json(200, {{"success", true}});
    });
    admin_.addOperation(QStringLiteral("controllerCommands"), [this](const Json& body) {
        return HttpResponse::json(200, {{"commands", terminalApi_.commandsOf(jsonString(body, "serialNumber", ""))}});
    });
    // The invitee accepts: {invitationId, userId (optional)}.
    admin_.addOperation(QStringLiteral("acceptInvitation"),
                        [this](const Json& body) { return teamApi_.acceptInvitation(body); });
    // The AI endpoint's next answer for one account; a social connection marked expired or needing a page.
    admin_.addOperation(QStringLiteral("aiScript"), [this](const Json& body) { return aiDraft_.script(body); });
    admin_.addOperation(QStringLiteral("metaConnection"),
                        [this](const Json& body) { return metaConnect_.adminChange(body); });
    // admin_ is not given passApi_ when it is constructed; this callback is its way to arm faults
    // there.
    admin_.setPassFaults([this](const std::string& kind) { return passApi_.armFault(kind); });
}

bool SandboxApp::seedIfEmpty(const QString& seedFile)
{
    // A single account or document is enough for the seed to be left out. Stored objects are not
    // counted.
    auto count = db_.prepare("SELECT (SELECT COUNT(*) FROM accounts) + (SELECT COUNT(*) FROM documents)");
    count.step();
    if (count.columnInt(0) > 0) {
        return false;
    }
    // Read before the transaction begins, so an unreadable or malformed file fails without having
    // touched the database.
    const Json seed = readSeedFile(seedFile);
    // Holds accounts and documents together. Without it a seed failing halfway would leave rows
    // behind, the count above would no longer be 0, and the corrected seed would be skipped at the
    // next start.
    SqliteTransaction transaction(db_);
    // The values follow the member order of SeedTargets. The zone is left to its default, the
    // system's, so "yesterday" means the local day of the machine.
    loadSeed(seed, {auth_, accounts_, documentService_, objects_, *clock_, tokens_.projectId().toStdString()});
    transaction.commit();
    return true;
}

// Takes two admin operations that need members admin_ does not have. An empty result means "not
// mine", and handle() then passes the request to admin_, which also words the refusal when the
// method or the key is wrong.
std::optional<HttpResponse> SandboxApp::paymentAdmin(const HttpRequest& request, const QString& operation)
{
    if (operation != QLatin1String("apiFault") && operation != QLatin1String("stripePrices")) {
        return std::nullopt;
    }
    if (request.method != "POST" || !admin_.authorized(request)) {
        return std::nullopt; // the admin service answers
    }
    if (operation == QLatin1String("stripePrices")) {
        return stripePrices_.prices();
    }
    // A body that does not parse becomes an empty object, which has no path and so ends in the 400
    // below.
    const Json body = parseJson(request.body).value_or(Json::object());
    const std::string path = body.is_object() ? jsonString(body, "path", "") : std::string();
    const int times = body.is_object() ? static_cast<int>(jsonInt(body, "times", 1)) : 1;
    // The path is tested first: it is non-empty only if the body is an object, so "action" is
    // never looked up in anything else. The count is held between 1 and 100, so 0 arms one fault
    // and 500 arms a hundred.
    if (path.empty() || !faults_.arm(path, jsonString(body, "action", ""), std::clamp(times, 1, 100))) {
        return HttpResponse::json(400, {{"error", {{"code", 400}, {"message", "INVALID_FAULT"}}}});
    }
    return HttpResponse::json(200, Json::object());
}

// The request is taken by value because this is a coroutine: it may be suspended at co_await, and
// a reference could outlive the caller's object by the time it resumes.
QCoro::Task<HttpResponse> SandboxApp::handle(HttpRequest request)
{
    const QStringList segments = request.pathSegments();
    // The desk's network check: HEAD on the root of each service it reaches.
    if (request.method == "HEAD" && (request.rawPath == "/" || request.rawPath == "/v1/" ||
                                     request.rawPath == "/identitytoolkit.googleapis.com/")) {
        co_return HttpResponse::empty(200);
    }
    if (segments.isEmpty()) {
        co_return notFound();
    }
    // Refers into `segments`, which must therefore stay unchanged to the end; the pass routes
    // below trim a copy.
    const QString& root = segments[0];
    try {
        if (root == QLatin1String("identitytoolkit.googleapis.com") && segments.size() == 3 &&
            segments[1] == QLatin1String("v1") && segments[2].startsWith(QLatin1String("accounts:"))) {
            // Drops the nine characters of "accounts:", so "accounts:signUp" is handled as
            // "signUp". This is the one route that waits; the others answer without suspending.
            HttpResponse answer = co_await auth_.handleAccounts(segments[2].mid(9), request);
            co_return answer;
        }
        if (root == QLatin1String("securetoken.googleapis.com") && segments.size() == 3 &&
            segments[1] == QLatin1String("v1") && segments[2] == QLatin1String("token")) {
            co_return auth_.handleToken(request);
        }
        if (root == QLatin1String("v1")) {
            co_return documentService_.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("v0")) {
            co_return storage_.handle(request, segments.mid(1));
        }
        if (root == QLatin1String("1")) {
            co_return search_.handle(request, segments.mid(1));
        }
        // From here on several services match the path themselves and return nothing when it is
        // not theirs, which lets the request fall through to the next test. A service that answers
        // too broadly would hide the routes after it.
        if (auto answer = accountSetup_.handle(request, segments)) {
            co_return *answer;
        }
        if (auto answer = templateApi_.handle(request, segments)) {
            co_return *answer;
        }
        if (auto answer = metaConnect_.handle(request, segments)) {
            co_return *answer;
        }
        if (auto answer = aiDraft_.handle(request, segments)) {
            co_return *answer;
        }
        if (auto answer = companies_.handle(request, segments)) {
            co_return *answer;
        }
        if (auto answer = invoices_.handle(request, segments)) {
            co_return *answer;
        }
        if (auto answer = memberships_.handle(request, segments)) {
            co_return *answer;
        }
        if (root == QLatin1String("api") && segments.size() >= 3 && segments[1] == QLatin1String("auth")) {
            co_return signIn_.handleAuth(request, segments.mid(2));
        }
        if (root == QLatin1String("api") && segments.size() >= 3 && segments[1] == QLatin1String("account")) {
            co_return account_.handle(request, segments.mid(2));
        }
        if (root == QLatin1String("api") &&
            segments == QStringList{root, QStringLiteral("messaging"), QStringLiteral("rates")}) {
            co_return account_.rates(request);
        }
        // The pass API with or without a trailing slash ("/pass/" is the compact sheet's).
        QStringList passPath = segments;
        // A trailing slash shows up as an empty last segment: "/pass/" is {"pass", ""} and becomes
        // {"pass"}. The size test keeps at least one segment.
        if (passPath.size() > 1 && passPath.last().isEmpty()) {
            passPath.removeLast();
        }
        if ((root == QLatin1String("pass") && passPath.size() == 1) ||
            (root == QLatin1String("api") && passPath.size() == 2 && passPath[1] == QLatin1String("pass"))) {
            // Any method other than POST is handed on as an update.
            co_return request.method == "POST" ? passApi_.handleCreate(request) : passApi_.handleUpdate(request);
        }
        if ((root == QLatin1String("pass") && passPath.size() == 3 && passPath[2] == QLatin1String("resend")) ||
            (root == QLatin1String("api") && passPath.size() == 4 && passPath[1] == QLatin1String("pass") &&
             passPath[3] == QLatin1String("resend"))) {
            // The pass id is the segment before "resend", whichever form was used: index 1 in
            // "/pass/abc/resend", index 2 in "/api/pass/abc/resend".
            co_return passApi_.handleResend(request, passPath[passPath.size() - 2].toStdString());
        }
        if (root == QLatin1String("api") && segments.size() == 4 && segments[1] == QLatin1String("verification") &&
            segments[2] == QLatin1String("document")) {
            co_return verificationDocument(request, segments[3]);
        }
        if (auto answer = campaigns_.handle(request, segments)) {
            co_return *answer;
        }
        if (root == QLatin1String("api") && segments.size() == 3 && segments[1] == QLatin1String("membership") &&
            segments[2] == QLatin1String("plans")) {
            co_return membershipPlans_.handleCreate(request);
        }
        if (root == QLatin1String("api") && segments.size() == 4 && segments[1] == QLatin1String("stripe") &&
            segments[2] == QLatin1String("prices")) {
            co_return stripePrices_.handle(request, segments[3]);
        }
        if (root == QLatin1String("api") && segments.size() == 2 && segments[1] == QLatin1String("locations")) {
            // One path shared by two services: listing belongs to the team API, all other methods
            // to the location API.
            co_return request.method == "GET" ? teamApi_.listLocations(request) : locationApi_.handleLocations(request);
        }
        if (root == QLatin1String("api") && segments.size() == 3 && segments[1] == QLatin1String("cameras") &&
            segments[2] == QLatin1String("token")) {
            co_return locationApi_.handleCameraToken(request);
        }
        if (root == QLatin1String("api") && segments.size() == 3 && segments[1] == QLatin1String("analytics") &&
            (segments[2] == QLatin1String("loyalty") || segments[2] == QLatin1String("template"))) {
            co_return analyticsApi_.handle(request, segments[2]);
        }
        if (root == QLatin1String("api") && segments.size() == 3 && segments[1] == QLatin1String("cameras") &&
            segments[2] == QLatin1String("check")) {
            co_return locationApi_.handleCameraCheck(request);
        }
        // What the more specific "api" routes above have left over is offered to the team API
        // first and then to the terminals, both without the leading "api".
        if (root == QLatin1String("api")) {
            if (auto answer = teamApi_.handle(request, segments.mid(1))) {
                co_return *answer;
            }
            if (auto answer = terminalApi_.handle(request, segments.mid(1))) {
                co_return *answer;
            }
        }
        if (root == QLatin1String("geocoder")) {
            co_return geocoder_.handle(request, segments.mid(1));
        }
        if (request.rawPath == "/o/oauth2/v2/auth" && request.method == "GET") {
            co_return signIn_.handleAuthorize(request);
        }
        if (request.rawPath == "/token" && request.method == "POST") {
            co_return signIn_.handleToken(request);
        }
        if (root == QLatin1String("sandbox") && segments.size() == 3 && segments[1] == QLatin1String("document")) {
            co_return documentLink(request, segments[2]);
        }
        if (root == QLatin1String("sandbox") && segments.size() == 3 && segments[1] == QLatin1String("v1")) {
            // Has to come before admin_, whose handle() returns an answer in every case and would
            // leave no second chance.
            if (auto answer = paymentAdmin(request, segments[2])) {
                co_return *answer;
            }
            co_return admin_.handle(request, segments[2]);
        }
    } catch (const std::exception& error) {
        // Turns an exception from any route, including one raised after the wait, into a 500, so a
        // failing service does not take the server's request loop with it.
        qWarning("sandbox: internal error: %s", error.what());
        co_return internalErrorAnswer();
    }
    co_return notFound();
}

// First half of a two-step download: the signed-in owner gets a short-lived URL here, and
// documentLink later serves the bytes to whoever presents its token.
HttpResponse SandboxApp::verificationDocument(const HttpRequest& request, const QString& id)
{
    if (request.method != "GET") {
        return HttpResponse::json(405, {{"success", false}, {"error", "Method not allowed"}});
    }
    // Filled in by accountOf when it finds no account, and then returned as it is.
    HttpResponse refusal;
    const std::optional<std::string> account = passApi_.accountOf(request, refusal);
    if (!account) {
        return refusal;
    }
    const QString name = QStringLiteral("verification/") + id;
    // The id comes from the URL, so the name built from it is checked before it reaches the object
    // store.
    const std::optional<StoredObject> object =
        ObjectStore::validName(name) ? objects_.find(bucket_, name) : std::nullopt;
    // A document of another account gets the same 404 as a missing one, so the answer does not
    // reveal that it exists.
    if (!object || object->owner.toStdString() != *account) {
        return HttpResponse::json(404, {{"success", false}, {"error", "Document not found"}});
    }
    const qint64 now = clock_->nowMs();
    // Each new link first clears the expired ones, since links that are never opened would
    // otherwise pile up. erase() returns the next element, which is why the loop header does not
    // advance.
    for (auto it = documentLinks_.begin(); it != documentLinks_.end();) {
        it = it->second.expiresMs <= now ? documentLinks_.erase(it) : std::next(it);
    }
    const QString token = randomAlphanumeric(32);
    // The stored expiry and the reported one come from the same reading of the clock and so agree
    // exactly.
    documentLinks_[token] = {name, now + kDocumentLinkLifetimeMs};
    return HttpResponse::json(200, {{"url", (baseUrl_ + QStringLiteral("/sandbox/document/") + token).toStdString()},
                                    {"expiresAt", now + kDocumentLinkLifetimeMs}});
}

// Asks for no sign-in, because the token itself is the permission. The link is not removed on use
// and works again until it expires.
HttpResponse SandboxApp::documentLink(const HttpRequest& request, const QString& token)
{
    const auto it = documentLinks_.find(token);
    // The end test must precede the look at the expiry, which needs an entry. A link counts as
    // expired at the very millisecond of expiresMs, as in the clearing loop above.
    if (request.method != "GET" || it == documentLinks_.end() || it->second.expiresMs <= clock_->nowMs()) {
        return notFound();
    }
    // Only the name was kept with the link, so the object is looked up anew; if it or its bytes
    // are gone by now, the answer is 404.
    const std::optional<StoredObject> object = objects_.find(bucket_, it->second.name);
    const std::optional<QByteArray> bytes = object ? objects_.read(*object) : std::nullopt;
    if (!bytes) {
        return notFound();
    }
    HttpResponse answer;
    answer.status = 200;
    answer.headers.set("Content-Type", object->contentType.toUtf8());
    answer.body = *bytes;
    return answer;
}

} // namespace merovin::sandbox
