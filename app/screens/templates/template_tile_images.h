#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>

class QWidget;

namespace merovin {

class TaskScope;

using TemplateImageFetch = std::function<QCoro::Task<QByteArray>(QString url)>;

// Loads the image of every template tile under `root` that names one, in `scope`; a tile whose image does
// not load keeps its icon. Nothing without `fetch`.
void loadTemplateTileImages(QWidget* root, TaskScope& scope, const TemplateImageFetch& fetch);

} // namespace merovin
