#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace merovin {

// A file the user chose, read whole.
struct PickedFile {
    QString name;
    QByteArray bytes;
    // Larger than the caller's limit: nothing was read.
    bool tooLarge = false;
};

// The system's dialog for opening one file. pickFile answers none when the user cancels and throws
// std::runtime_error when the chosen file cannot be read. A file above `maxBytes` (when not negative) is not read.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // `extensions` without dots ("p12").
    virtual std::optional<PickedFile> pickFile(QWidget* parent, const QString& title, const QStringList& extensions,
                                               qint64 maxBytes = -1) = 0;
};

std::unique_ptr<FilePicker> createSystemFilePicker();

} // namespace merovin
