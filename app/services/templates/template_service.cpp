/*
 * Sends the create and design requests for templates and turns unwanted answers into exceptions.
 * The id that createTemplate returns is the one patchDesign needs, so the create comes first.
 */
#include "app/services/templates/template_service.h"

#include "app/models/template_api_error.h"
#include "app/services/auth/authed_http.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

namespace merovin {

QCoro::Task<QString> TemplateService::createTemplate(Json createBody, AuthedHttp api) const
{
    const HttpResponse response = co_await api.post(QStringLiteral("/templates"), std::move(createBody));
    if (response.status >= 300) {
        throw TemplateApiException(response.status, utf8Body(response.body));
    }
    const auto body = parseJson(response.body);
    const auto id = body ? jsonString(*body, "id") : std::nullopt;
    // A body that is not JSON and an id that is not text end in the same exception; the caller
    // then has no id to keep.
    if (!id) {
        throw TemplateFormatError("template create answer has no text id");
    }
    co_return QString::fromStdString(*id);
}

QCoro::Task<> TemplateService::patchDesign(QString templateId, Json patchBody, AuthedHttp api) const
{
    const QString path = AuthedHttp::pathOf(QStringList{QStringLiteral("templates"), templateId});
    const HttpResponse response = co_await api.patch(path, std::move(patchBody));
    // Only the status matters here; the body is read just to fill the exception.
    if (response.status >= 300) {
        throw TemplateApiException(response.status, utf8Body(response.body));
    }
}

} // namespace merovin
