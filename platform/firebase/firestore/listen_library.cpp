#include "platform/firebase/firestore/listen_library.h"

#include "platform/firebase/firestore/listen_stream.h"
#include "platform/firebase/firestore/listen_transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace merovin::firestore {

ListenLibrary::ListenLibrary(QString directory) : directory_(std::move(directory))
{
}

ListenTransport* ListenLibrary::transport()
{
    const std::lock_guard lock(mutex_);
    if (tried_) {
        return transport_;
    }
    tried_ = true;
    // Kept loaded for the process: the transport's threads and channels outlive every caller.
    QLibrary library(QDir(directory_).filePath(QStringLiteral(MEROVIN_LISTEN_LIBRARY)));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qCWarning(lcListen, "the listen library cannot be loaded: %s", qUtf8Printable(library.errorString()));
        return nullptr;
    }
    const auto entry = reinterpret_cast<ListenTransportEntry>(library.resolve(kListenTransportEntry));
    if (!entry) {
        qCWarning(lcListen, "the listen library has no transport: %s", qUtf8Printable(library.errorString()));
        return nullptr;
    }
    transport_ = entry();
    return transport_;
}

ListenLibrary& ListenLibrary::beside()
{
    static auto* library = new ListenLibrary(QCoreApplication::applicationDirPath());
    return *library;
}

} // namespace merovin::firestore
