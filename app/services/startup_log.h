#pragma once

#include <QString>
#include <QStringList>

namespace merovin {

// startup.log beside the main log: written synchronously, one open-append-close per line, rotated at every
// start and capped per run. Lines that arrive before it opens go to the previous file and are repeated
// (at most 20) near the top of the new one. UI thread only.
class StartupLog {
public:
    static constexpr qint64 kDefaultCap = 2'097'152;
    static constexpr int kEarlyLineLimit = 20;

    static void init(const QStringList& preamble);
    // Appends one line; nothing before init, after the cap or without a folder.
    static void write(const QString& message);
    // Appends one line to startup.log without opening the log (before init, or a second instance).
    static void appendToExisting(const QString& message);
    // write after init; before it appendToExisting plus a copy kept for the new file.
    static void writeOrAppend(const QString& message);

    static bool isOpen();

    static void setCapForTesting(qint64 cap);
    static void resetForTesting();
};

} // namespace merovin
