#include "platform/os/file_picker.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <stdexcept>

namespace merovin {

namespace {

class DialogFilePicker final : public FilePicker {
public:
    std::optional<PickedFile> pickFile(QWidget* parent, const QString& title, const QStringList& extensions,
                                       qint64 maxBytes) override
    {
        QStringList patterns;
        for (const QString& extension : extensions) {
            patterns.append(QStringLiteral("*.") + extension);
        }
        const QString filter = patterns.isEmpty() ? QString() : patterns.join(QLatin1Char(' '));
        const QString path = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        if (path.isEmpty()) {
            return std::nullopt;
        }
        const QFileInfo info(path);
        if (maxBytes >= 0 && info.size() > maxBytes) {
            return PickedFile{info.fileName(), QByteArray(), true};
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        return PickedFile{QFileInfo(path).fileName(), file.readAll()};
    }
};

} // namespace

std::unique_ptr<FilePicker> createSystemFilePicker()
{
    return std::make_unique<DialogFilePicker>();
}

} // namespace merovin
