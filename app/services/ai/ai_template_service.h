#pragma once

#include "app/models/meta_connection.h"
#include "app/services/ai/ai_draft_events.h"
#include "app/services/auth/authed_http.h"
#include "platform/http/http_client.h"

#include <QCoroTask>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CloudClients;

// What one AI draft is asked from.
struct AiDraftRequest {
    QString locale{};
    QString passType{};
    AiDraftSource source = AiDraftSource::website;
    std::optional<QString> url{};
    std::optional<QString> loyaltyKind{};
};

// The request body: url (when given), source, passType, loyaltyKind (when given), locale, in that order.
QByteArray aiDraftRequestBody(const AiDraftRequest& request);

struct AiTemplateServiceOptions {
    // The web app host's /api/ai/template-draft when empty.
    QUrl endpoint{};
    // The signed-in person's ID token; the clients' own when not set.
    AuthedHttp::IdTokenSource idTokens{};
    // The stream is abandoned after this long without a byte.
    qint64 idleLimitMs = 120000;
    Clock* clock = nullptr;
};

// Asks the web app for a pass-template draft and hands on the events of its streamed answer in order.
// Each generate() is one request with a client of its own; cancelling its task scope abandons the answer.
class AiTemplateService {
public:
    using EventHandler = std::function<void(const AiDraftEvent& event)>;

    explicit AiTemplateService(std::shared_ptr<CloudClients> clients, AiTemplateServiceOptions options = {});
    virtual ~AiTemplateService() = default;

    // Ends normally when the body ends; throws AiTemplateException (refused, not signed in, no website),
    // AiFrameFormatError, or the client's HttpError (network, cut or malformed stream) / HttpTimeoutError.
    virtual QCoro::Task<> generate(AiDraftRequest request, EventHandler onEvent);

private:
    std::shared_ptr<CloudClients> clients_;
    AiTemplateServiceOptions options_;
};

} // namespace merovin
