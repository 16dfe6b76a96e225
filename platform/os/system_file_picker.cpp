#include "platform/os/file_picker.h"

#include "platform/os/picked_file_reader.h"

#include <QFileDialog>
#include <QFileInfo>

namespace merovin {

namespace {

class DialogFilePicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget* parent, QString title, QStringList extensions,
                                                    qint64 maxBytes) override
    {
        QStringList patterns;
        for (const QString& extension : extensions) {
            patterns.append(QStringLiteral("*.") + extension);
        }
        const QString filter = patterns.isEmpty() ? QString() : patterns.join(QLatin1Char(' '));
        const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        if (path.isEmpty()) {
            co_return std::nullopt;
        }
        const QString name = QFileInfo(path).fileName();
        QByteArray bytes;
        bool tooLarge = false;
        try {
            QCoro::Task<QByteArray> reading = readPickedFile(path, maxBytes);
            bytes = co_await std::move(reading);
        } catch (const PickedFileError& error) {
            if (error.kind() != PickedFileError::Kind::tooLarge) {
                throw;
            }
            tooLarge = true;
        }
        std::optional<PickedFile> picked = PickedFile{name, bytes, tooLarge};
        co_return picked;
    }
};

} // namespace

std::unique_ptr<FilePicker> createSystemFilePicker()
{
    return std::make_unique<DialogFilePicker>();
}

} // namespace merovin
