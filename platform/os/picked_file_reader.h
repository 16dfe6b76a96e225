#pragma once

#include "platform/errors/error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace merovin {

// Why a picked file was not read. The failure code is {"picked_file", <kind>}: "not-regular", "too-large",
// "unreadable".
class PickedFileError : public Error {
public:
    enum class Kind { notRegular, tooLarge, unreadable };

    PickedFileError(Kind kind, QString fileName, const std::string& message);

    Kind kind() const { return kind_; }
    const QString& fileName() const { return fileName_; }

private:
    Kind kind_;
    QString fileName_;
};

// Reads a file the user chose, whole, on a worker thread. Only a regular file is read (a link counts as what it
// leads to: a pipe, device, socket or folder is refused unopened) and no more than `maxBytes` of it: one larger,
// or growing past it while read, is refused. Throws PickedFileError.
QCoro::Task<QByteArray> readPickedFile(QString path, qint64 maxBytes);

} // namespace merovin
