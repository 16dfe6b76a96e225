#include "app/screens/template_designer/images/designer_image_pick.h"

#include "app/log/log_categories.h"
#include "app/screens/template_designer/images/designer_image_rules.h"
#include "platform/os/file_picker.h"

#include <exception>

namespace merovin {

QCoro::Task<std::optional<DesignerPickedImage>> pickDesignerImage(std::shared_ptr<FilePicker> picker, QWidget* parent,
                                                                  QString title)
{
    const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                 QStringLiteral("jpg"), QStringLiteral("png")};
    std::optional<PickedFile> file;
    try {
        file = picker->pickFile(parent, title, extensions, kDesignerUploadLimitBytes);
    } catch (const std::exception& error) {
        qCDebug(lcTemplates) << "Designer image could not be read:" << error.what();
        co_return std::nullopt;
    }
    if (!file) {
        co_return std::nullopt;
    }
    if (file->tooLarge) {
        co_return DesignerPickedImage{QByteArray(), file->name, true};
    }
    if (file->bytes.isEmpty()) {
        co_return std::nullopt;
    }
    co_return DesignerPickedImage{file->bytes, file->name, false};
}

} // namespace merovin
