#pragma once

#include <QString>
#include <optional>

namespace merovin {

// What the parts of the reader state holder share of the link to the reader: whether reading is stopped, and
// the connected reader with its mode. The connection writes it (the holder sets `stopped`); the other parts
// only read it.
struct CardReaderLink {
    bool stopped = false;
    bool connected = false;
    QString identifier;
    bool nativeVasMode = false;
    bool supportsEmulation = false;
    std::optional<qint64> connectedAt;

    // Forgets the connected reader; emulation support stays as last read.
    void drop()
    {
        connected = false;
        identifier.clear();
        nativeVasMode = false;
    }
};

} // namespace merovin
