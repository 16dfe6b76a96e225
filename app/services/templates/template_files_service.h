#pragma once

#include "app/models/template_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

class AuthedHttp;

// Uploads template images and asks for other forms of an uploaded logo; a status of 300 or above throws
// TemplateApiException, transport failures pass through.
class TemplateFilesService {
public:
    // One "file" part typed by its bytes, and `purpose` only when given and not empty.
    QCoro::Task<TemplateFile> uploadImage(AuthedHttp api, QByteArray bytes, QString fileName,
                                          std::optional<QString> purpose) const;
    QCoro::Task<TemplateFile> getFile(QString fileId, AuthedHttp api) const;
    // `color` is sent only when given.
    QCoro::Task<TemplateFile> logoForm(QString fileId, AuthedHttp api, std::optional<QString> color,
                                       QString treatment) const;
};

} // namespace merovin
