#pragma once

#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>

namespace merovin {

class AuthedHttp;

// Creates templates and writes their designs on the app REST API; a status of 300 or above throws
// TemplateApiException, transport failures pass through.
class TemplateService {
public:
    // The new template's id; a success answer without a text `id` throws TemplateFormatError.
    QCoro::Task<QString> createTemplate(Json createBody, AuthedHttp api) const;
    QCoro::Task<> patchDesign(QString templateId, Json patchBody, AuthedHttp api) const;
};

} // namespace merovin
