/*
 * Asks the file dialog for one image and turns what comes back, thrown errors included, into one
 * of three answers: bytes with a name, a refusal mark with a name, or none. A caller can therefore
 * show a message for a refused file and stay quiet about a cancelled dialog.
 */
#include "app/screens/template_designer/images/designer_image_pick.h"

#include "app/log/log_categories.h"
#include "app/screens/template_designer/images/designer_image_rules.h"
#include "platform/async/scope_link.h"
#include "platform/os/file_picker.h"
#include "platform/os/picked_file_reader.h"

#include <exception>

namespace merovin {

QCoro::Task<std::optional<DesignerPickedImage>> pickDesignerImage(std::shared_ptr<FilePicker> picker, QWidget* parent,
                                                                  QString title)
{
    const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                 QStringLiteral("jpg"), QStringLiteral("png")};
    std::optional<PickedFile> file;
    try {
        QCoro::Task<std::optional<PickedFile>> picking =
            picker->pickFile(parent, title, extensions, kDesignerUploadLimitBytes);
        file = co_await std::move(picking);
    } catch (const PickedFileError& error) {
        // Not a regular file: refused like one over the limit.
        qCDebug(lcTemplates) << "Designer image refused:" << error.what();
        co_return DesignerPickedImage{QByteArray(), error.fileName(), true};
    } catch (const std::exception& error) {
        qCDebug(lcTemplates) << "Designer image could not be read:" << error.what();
        co_return std::nullopt;
    }
    if (!file) {
        co_return std::nullopt;
    }
    // Tested before the bytes: a file over the limit is not read, so with the checks swapped it
    // would pass for an empty file and the refusal would be lost.
    if (file->tooLarge) {
        co_return DesignerPickedImage{QByteArray(), file->name, true};
    }
    if (file->bytes.isEmpty()) {
        co_return std::nullopt;
    }
    co_return DesignerPickedImage{file->bytes, file->name, false};
}

} // namespace merovin
