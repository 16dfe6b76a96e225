#pragma once

#include "app/models/template_asset.h"
#include "app/models/template_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

// A picked image: its bytes and name, or only the mark that the file was over the upload limit.
struct DesignerPickedImage {
    QByteArray bytes;
    QString fileName;
    bool tooLarge = false;
};

// What the design step and its image chooser ask of the outside: the file dialog (none when cancelled or the
// file came without bytes), the upload of one image with its purpose, the built-in images of a kind (never
// fails), and image bytes by address (throws on any failure).
struct DesignerImageServices {
    std::function<QCoro::Task<std::optional<DesignerPickedImage>>()> pick;
    std::function<QCoro::Task<TemplateFile>(QByteArray bytes, QString fileName, QString purpose)> upload;
    std::function<QCoro::Task<std::vector<TemplateAsset>>(QString kind)> assets;
    std::function<QCoro::Task<QByteArray>(QString url)> fetch;
};

} // namespace merovin
