#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>

namespace merovin::sandbox {

// The app API's account endpoints under /api/account/: the reader key of the account whose API key the
// caller sends (X-API-Key). The key is read from the account's users document; nothing is logged.
class AccountApi {
public:
    explicit AccountApi(DocumentStore& documents) : documents_(documents) {}

    // segments after "api/account"
    HttpResponse handle(const HttpRequest& request, const QStringList& segments);

private:
    HttpResponse nfcKey(const HttpRequest& request);

    DocumentStore& documents_;
};

} // namespace merovin::sandbox
