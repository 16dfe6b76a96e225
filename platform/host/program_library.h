#pragma once

#include <QLibrary>
#include <QString>
#include <mutex>

namespace merovin {

// One of the program's own libraries, loaded from the program's folder by the first `resolve` and kept for the
// process, so that what it pulls in costs nothing before it is needed; safe from any thread.
class ProgramLibrary {
public:
    // `baseName` without prefix or suffix ("merovin_platform_qpdf"); `folder` empty: the program's folder.
    explicit ProgramLibrary(QString baseName, QString folder = QString());

    // The exported symbol, or nullptr when the library or the symbol is missing (`errorString` says why).
    QFunctionPointer resolve(const char* symbol);
    QString errorString();

private:
    std::mutex mutex_;
    QString baseName_;
    QString folder_;
    QLibrary library_;
    bool tried_ = false;
};

} // namespace merovin
