#include "platform/os/file_saver.h"

#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

namespace merovin {

namespace {

class DialogFileSaver final : public FileSaver {
public:
    bool save(QWidget* parent, const QString& suggestedName, const QString& typeLabel, const QString& extension,
              const QByteArray& bytes) override
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString filter = QStringLiteral("%1 (*.%2)").arg(typeLabel, extension);
        const QString path =
            QFileDialog::getSaveFileName(parent, QString(), folder + QLatin1Char('/') + suggestedName, filter);
        if (path.isEmpty()) {
            return false;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            throw std::runtime_error(file.errorString().toStdString());
        }
        return true;
    }
};

} // namespace

std::unique_ptr<FileSaver> createSystemFileSaver()
{
    return std::make_unique<DialogFileSaver>();
}

} // namespace merovin
