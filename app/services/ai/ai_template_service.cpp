/*
 * Posts one draft request to the web app and passes each event parsed from the streamed answer to
 * the caller's handler. generate() checks the website address, then the ID token, then the
 * endpoint's scheme, and each of these refusals is thrown before the draft request is made. Once
 * the stream has ended, a status above 299 becomes an AiTemplateException built from the answer's
 * body.
 */
#include "app/services/ai/ai_template_service.h"

#include "app/config/auth_endpoints.h"
#include "app/config/deployment_settings.h"
#include "app/log/log_categories.h"
#include "app/services/cloud/cloud_clients.h"

#include <QDebug>

namespace merovin {

namespace {

// Plain http only off a deployed build: a deployed build never sends the token in clear.
bool endpointAllowed(const QUrl& endpoint)
{
    return endpoint.scheme() == QLatin1String("https") ||
           (endpoint.scheme() == QLatin1String("http") && !DeploymentSettings::build().isDeployment());
}

AiTemplateException refusal(int status, const QByteArray& body)
{
    // The server's own text is passed on without an error kind: 429 with {"error":"Busy"} gives
    // "Busy", 429 and no kind. A body without a text there, say with status 500, gives "AI design
    // failed (500)." and requestFailed.
    const std::optional<Json> parsed = parseJson(body);
    if (parsed && parsed->is_object() && parsed->contains("error") && (*parsed)["error"].is_string()) {
        return AiTemplateException(QString::fromStdString((*parsed)["error"].get<std::string>()), status, std::nullopt);
    }
    return AiTemplateException(QStringLiteral("AI design failed (%1).").arg(status), status,
                               AiErrorKind::requestFailed);
}

} // namespace

QByteArray aiDraftRequestBody(const AiDraftRequest& request)
{
    Json body = Json::object();
    // An empty url is left out like a missing one, whereas a loyaltyKind that is set but empty is
    // still sent.
    if (request.url && !request.url->isEmpty()) {
        body["url"] = request.url->toStdString();
    }
    body["source"] = aiDraftSourceName(request.source).toStdString();
    body["passType"] = request.passType.toStdString();
    if (request.loyaltyKind) {
        body["loyaltyKind"] = request.loyaltyKind->toStdString();
    }
    body["locale"] = request.locale.toStdString();
    return toBytes(body);
}

AiTemplateService::AiTemplateService(std::shared_ptr<CloudClients> clients, AiTemplateServiceOptions options)
    : clients_(std::move(clients)), options_(std::move(options))
{
}

QCoro::Task<> AiTemplateService::generate(AiDraftRequest request, EventHandler onEvent)
{
    if (request.source == AiDraftSource::website && (!request.url || request.url->isEmpty())) {
        throw AiTemplateException(QStringLiteral("A website address is required."), std::nullopt,
                                  AiErrorKind::noWebsite);
    }
    // A token source given in the options wins over the clients' own. With neither, the token
    // stays none and the call ends as signedOut.
    AuthedHttp::IdTokenSource tokens = options_.idTokens;
    if (!tokens && clients_) {
        tokens = clients_->idTokens();
    }
    std::optional<QString> token;
    if (tokens) {
        token = co_await tokens();
    }
    if (!token || token->isEmpty()) {
        throw AiTemplateException(QStringLiteral("You need to be signed in to use AI design."), std::nullopt,
                                  AiErrorKind::signedOut);
    }
    const QUrl endpoint = options_.endpoint.isEmpty()
                              ? QUrl(AuthEndpoints::current().webAppUrl + QStringLiteral("/api/ai/template-draft"))
                              : options_.endpoint;
    // Checked before the bearer headers are made, so a refused endpoint is never sent the token.
    if (!endpointAllowed(endpoint)) {
        qCWarning(lcTemplates).noquote() << "AI draft: refused a non-https endpoint";
        throw AiTemplateException(QStringLiteral("AI design failed."), std::nullopt, AiErrorKind::requestFailed);
    }

    auto http = std::make_shared<HttpClient>(
        QUrl(), HttpClientOptions{.timeoutMs = options_.idleLimitMs, .clock = options_.clock});
    // The token is fixed to the one just checked, so the request does not ask the source again and
    // get a different or empty one.
    const AuthedHttp bearer = AuthedHttp::collaborator(std::nullopt, AuthedHttp::fixedToken(*token), http);
    HttpCall call;
    call.method = "POST";
    call.url = endpoint;
    call.headers = co_await bearer.headers();
    call.headers.set("Accept", "text/event-stream");
    call.body = aiDraftRequestBody(request);
    // The bearer header goes to the checked endpoint alone. A redirect comes back as a plain
    // answer and is refused below: 302 gives "AI design failed (302)." unless its body has an
    // error text.
    call.followRedirects = false;

    // Calling an empty std::function would throw, so a missing handler is replaced by one that
    // does nothing.
    const EventHandler deliver = onEvent ? onEvent : [](const AiDraftEvent&) {};
    QCoro::Task<HttpResponse> streaming = http->events(std::move(call), [deliver](const QString& frame) {
        // A frame that parses to no event is skipped and the stream goes on.
        if (std::optional<AiDraftEvent> event = parseAiDraftFrame(frame)) {
            deliver(*event);
        }
    });
    const HttpResponse response = co_await std::move(streaming);
    if (response.status > 299) {
        throw refusal(response.status, response.body);
    }
}

} // namespace merovin
