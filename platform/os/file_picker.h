#pragma once

#include <QByteArray>
#include <QCoroTask>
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

// The system's dialog for opening one file. pickFile answers none when the user cancels. The chosen file is read
// off the UI thread through readPickedFile, no more than `maxBytes` of it: a larger one answers `tooLarge`, one
// that is not a regular file or cannot be read throws PickedFileError.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // `extensions` without dots ("p12").
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(QWidget* parent, QString title, QStringList extensions,
                                                            qint64 maxBytes) = 0;
};

std::unique_ptr<FilePicker> createSystemFilePicker();

} // namespace merovin
