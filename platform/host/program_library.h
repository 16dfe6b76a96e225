#pragma once

#include <QLibrary>
#include <QString>
#include <mutex>

namespace merovin {

// One of the program's own libraries, loaded from the program's folder by the first `resolve` and kept for the
// process, so that what it pulls in costs nothing before it is needed; safe from any thread.
class ProgramLibrary {
public:
    // `name`: the file's name, or its base name without prefix or suffix; `folder` empty: the program's folder.
    explicit ProgramLibrary(QString name, QString folder = QString());

    // The exported symbol, or nullptr when the library or the symbol is missing (`errorString` says why).
    QFunctionPointer resolve(const char* symbol);
    QString errorString();

private:
    std::mutex mutex_;
    QString name_;
    QString folder_;
    QLibrary library_;
    bool tried_ = false;
};

} // namespace merovin
