/*
 * Loads the listen library on first use and hands out the transport its entry function returns,
 * remembering failure as well as success.
 */
#include "platform/firebase/firestore/listen_library.h"

#include "platform/firebase/firestore/listen_stream.h"
#include "platform/firebase/firestore/listen_transport.h"
#include "platform/host/library_dependencies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace merovin::firestore {

ListenLibrary::ListenLibrary(QString directory)
    : file_(QDir(directory).filePath(QStringLiteral(MEROVIN_LISTEN_LIBRARY))),
      library_(QStringLiteral(MEROVIN_LISTEN_LIBRARY), std::move(directory))
{
}

ListenTransport* ListenLibrary::transport()
{
    // Held during the whole load, so a second caller waits and gets the same result.
    const std::lock_guard lock(mutex_);
    if (tried_) {
        return transport_;
    }
    // Set before loading: after a failure, later calls return null without another attempt or log
    // line.
    tried_ = true;
    // Comes before resolve, which loads the library itself.
    loadLibraryDependencies(QFile::encodeName(file_).toStdString());
    // Kept loaded for the process: the transport's threads and channels outlive every caller.
    const auto entry = reinterpret_cast<ListenTransportEntry>(library_.resolve(kListenTransportEntry));
    if (!entry) {
        qCWarning(lcListen, "the listen library cannot be loaded: %s", qUtf8Printable(library_.errorString()));
        return nullptr;
    }
    transport_ = entry();
    return transport_;
}

ListenLibrary& ListenLibrary::beside()
{
    // The first call fixes the folder, so the QCoreApplication has to exist by then.
    static auto* library = new ListenLibrary(QCoreApplication::applicationDirPath());
    return *library;
}

} // namespace merovin::firestore
