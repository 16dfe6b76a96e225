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
};

// The system's dialog for opening one file. pickFile answers none when the user cancels and throws
// std::runtime_error when the chosen file cannot be read.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // `extensions` without dots ("p12").
    virtual std::optional<PickedFile> pickFile(QWidget* parent, const QString& title,
                                               const QStringList& extensions) = 0;
};

std::unique_ptr<FilePicker> createSystemFilePicker();

} // namespace merovin
