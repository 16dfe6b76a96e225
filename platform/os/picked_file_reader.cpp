#include "platform/os/picked_file_reader.h"

#include "platform/async/worker_call.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace merovin {

namespace {

std::string kindCode(PickedFileError::Kind kind)
{
    switch (kind) {
    case PickedFileError::Kind::notRegular:
        return "not-regular";
    case PickedFileError::Kind::tooLarge:
        return "too-large";
    case PickedFileError::Kind::unreadable:
        return "unreadable";
    }
    return "unreadable";
}

QByteArray readPickedFileNow(const QString& path, qint64 maxBytes);

} // namespace

PickedFileError::PickedFileError(Kind kind, QString fileName, const std::string& message)
    : Error({"picked_file", kindCode(kind)}, message), kind_(kind), fileName_(std::move(fileName))
{
}

namespace {

QByteArray readPickedFileNow(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // isFile() follows links and is true for regular files only, so nothing that could block is opened.
    if (!info.exists()) {
        throw PickedFileError(PickedFileError::Kind::unreadable, name, "the file does not exist");
    }
    if (!info.isFile()) {
        throw PickedFileError(PickedFileError::Kind::notRegular, name, "the file is not a regular file");
    }
    if (info.size() > maxBytes) {
        throw PickedFileError(PickedFileError::Kind::tooLarge, name,
                              "the file is larger than " + std::to_string(maxBytes) + " bytes");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw PickedFileError(PickedFileError::Kind::unreadable, name, file.errorString().toStdString());
    }
    if (file.isSequential()) {
        throw PickedFileError(PickedFileError::Kind::notRegular, name, "the file is not a regular file");
    }
    // One byte past the cap tells a file that grew since it was measured.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        throw PickedFileError(PickedFileError::Kind::tooLarge, name,
                              "the file is larger than " + std::to_string(maxBytes) + " bytes");
    }
    if (file.error() != QFileDevice::NoError) {
        throw PickedFileError(PickedFileError::Kind::unreadable, name, file.errorString().toStdString());
    }
    return bytes;
}

} // namespace

QCoro::Task<QByteArray> readPickedFile(QString path, qint64 maxBytes)
{
    QCoro::Task<QByteArray> reading =
        onWorker<QByteArray>([path, maxBytes] { return readPickedFileNow(path, maxBytes); });
    QByteArray bytes = co_await std::move(reading);
    co_return bytes;
}

} // namespace merovin
