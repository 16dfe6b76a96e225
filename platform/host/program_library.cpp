#include "platform/host/program_library.h"

#include <QCoreApplication>
#include <QDir>

namespace merovin {

ProgramLibrary::ProgramLibrary(QString name, QString folder) : name_(std::move(name)), folder_(std::move(folder))
{
}

QFunctionPointer ProgramLibrary::resolve(const char* symbol)
{
    const std::lock_guard lock(mutex_);
    if (!tried_) {
        tried_ = true;
        const QString folder = folder_.isEmpty() ? QCoreApplication::applicationDirPath() : folder_;
        library_.setFileName(QDir(folder).filePath(name_));
        library_.load();
    }
    return library_.isLoaded() ? library_.resolve(symbol) : nullptr;
}

QString ProgramLibrary::errorString()
{
    const std::lock_guard lock(mutex_);
    return library_.errorString();
}

} // namespace merovin
