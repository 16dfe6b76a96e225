#pragma once

#include "tools/sandbox/api/template_api.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QString>
#include <deque>
#include <map>
#include <mutex>

namespace merovin::sandbox {

// The AI draft endpoint (POST /api/ai/template-draft, bearer ID token) without a model: it never fetches
// the address and derives the draft from the address's host, or from the caller's social connection
// (meta_connections/<uid>): name, colours, stamp count, links and a generated logo stored as a file of the
// caller's account. Every progress frame, then the result, as server-sent events paced by `frameDelayMs`;
// the same input gives the same bytes. The admin operation aiScript queues one account's next answer.
class AiDraftApi {
public:
    AiDraftApi(const TokenIssuer& tokens, DocumentStore& documents, TemplateApi& files, int frameDelayMs);

    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);
    // Admin: {uid, status?, body?, contentType?, chunks?: [{data, pauseMs?}], stall?, cut?}.
    HttpResponse script(const Json& body);

    // The frames of a draft for an input that passed the checks (the body of the answer).
    static QList<QByteArray> generatedFrames(const QString& host, const QString& name, const QString& url,
                                             const QString& passType, const QString& fileId, const QString& logoUrl,
                                             const QString& loyaltyKind = {});

private:
    HttpResponse generate(const HttpRequest& request, const QString& uid);
    std::optional<Json> nextScript(const QString& uid);
    HttpResponse streamed(QList<QByteArray> chunks, QList<int> pausesMs, bool stall, bool cut) const;

    const TokenIssuer& tokens_;
    DocumentStore& documents_;
    TemplateApi& files_;
    int frameDelayMs_;
    std::mutex mutex_;
    std::map<QString, std::deque<Json>> scripts_;
};

} // namespace merovin::sandbox
