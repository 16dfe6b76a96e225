/*
 * Puts status and body into the message before the body is moved into its member, since bases
 * initialise first.
 */
#include "app/models/template_api_error.h"

namespace merovin {

TemplateApiException::TemplateApiException(int statusCode, QString body)
    : Error({"templates", "http-" + std::to_string(statusCode)},
            "TemplateApiException(statusCode: " + std::to_string(statusCode) + ", body: " + body.toStdString() + ")"),
      statusCode_(statusCode), body_(std::move(body))
{
}

} // namespace merovin
