#pragma once

#include "platform/host/program_library.h"

#include <QString>
#include <mutex>

namespace merovin::firestore {

class ListenTransport;

// Loads the library that carries the Listen transport from a folder the first time it is asked for, and
// keeps it loaded. Safe to call from any thread; the first call loads what the library needs one at a time,
// so a thread that loads or starts meanwhile waits for one of them at most, never for the whole.
class ListenLibrary {
public:
    explicit ListenLibrary(QString directory);

    // The transport; null when the library cannot be loaded (said once in the log).
    ListenTransport* transport();

    // The process's library, beside the executable; never destroyed.
    static ListenLibrary& beside();

private:
    QString file_;
    ProgramLibrary library_;
    std::mutex mutex_;
    bool tried_ = false;
    ListenTransport* transport_ = nullptr;
};

} // namespace merovin::firestore
