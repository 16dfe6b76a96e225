#pragma once

#include "app/services/templates/template_assets_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <vector>

namespace merovin {

class CloudClients;

// The bytes of a template editor's image by its address; a bare storage path (the built-in art and the
// library's images) is looked up in the app's bucket first. Throws on a failed look-up or fetch.
QCoro::Task<QByteArray> fetchTemplateImage(std::shared_ptr<CloudClients> clients, QString url);

// The download address of an object of the app's bucket.
QCoro::Task<QString> templateStorageUrl(std::shared_ptr<CloudClients> clients, QString path);

// The library's active images of one kind in their order; empty before the app is initialized or on any failure.
QCoro::Task<std::vector<TemplateAsset>> templateLibraryImages(std::shared_ptr<CloudClients> clients, QString kind);

} // namespace merovin
