#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/storage/object_store.h"

#include <QStringList>
#include <optional>

namespace merovin::sandbox {

// The app API's templates and files, for the account the caller acts in (api_caller.h):
//   POST  /api/templates             creates a template of that account (`userId`, `status`, `created` are
//                                    set here, never taken from the body); answers {id}
//   PATCH /api/templates/{id}        writes `pass`, `enrollForm` (as JSON texts) and `locations` of an own
//                                    template; another account's answers 404 and nothing changes
//   POST  /api/files                 multipart `file` (an image, at most kMaxFileBytes; 413 in plain text)
//                                    and `purpose`; a "template_logo" upload gets a logo analysis
//   GET   /api/files/{id}            an own file's record {id, url, logo}
//   POST  /api/files/{id}/logo       {treatment, color}: another form of an own logo
class TemplateApi {
public:
    static constexpr qsizetype kMaxFileBytes = 5 * 1024 * 1024;

    TemplateApi(DocumentStore& documents, CallerResolver& callers, ObjectStore& objects, const SandboxClock& clock,
                QString bucket);
    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

    // None when the path is not one of these.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);

    // Stores a generated image as the file `id` of the account once (later calls find it); its document path.
    std::string storeGeneratedFile(const std::string& account, const QString& id, const QByteArray& bytes,
                                   const QString& contentType, const QString& purpose);

private:
    HttpResponse createTemplate(const HttpRequest& request, const std::string& account);
    HttpResponse patchTemplate(const HttpRequest& request, const std::string& account, const QString& id);
    HttpResponse uploadFile(const HttpRequest& request, const std::string& account);
    HttpResponse getFile(const std::string& account, const QString& id);
    HttpResponse logoForm(const HttpRequest& request, const std::string& account, const QString& id);
    // Stores the bytes as a new file of the account; its files document path.
    std::string storeFile(const std::string& account, const QByteArray& bytes, const QString& contentType,
                          const QString& purpose, const Json& logo, const QString& givenId = {});
    QString newId(const char* prefix);

    DocumentStore& documents_;
    CallerResolver& callers_;
    ObjectStore& objects_;
    const SandboxClock& clock_;
    QString bucket_;
    QString baseUrl_;
};

} // namespace merovin::sandbox
