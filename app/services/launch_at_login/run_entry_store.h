#pragma once

#include <QString>
#include <memory>

namespace merovin {

// The plain install's own start-at-log-in entry: on Windows the "Merovin" value under the current user's
// Run key (written through the registry API), on Linux the XDG autostart entry. Each call reports failure
// with a short error text; nothing is cached.
class RunEntryStore {
public:
    virtual ~RunEntryStore() = default;
    virtual bool isPresent() = 0;
    // Starts `executable` (its full path, stored in double quotes) at log-in.
    virtual bool write(const QString& executable, QString& error) = 0;
    // False (with the error) when there is no entry to remove.
    virtual bool remove(QString& error) = 0;
};

// This platform's store.
std::unique_ptr<RunEntryStore> makePlatformRunEntryStore();

// The autostart entry for `executable` (XDG desktop entry, Exec quoted and escaped).
QString xdgAutostartEntry(const QString& executable);
// The Run value's data: the path in double quotes.
QString quotedExecutablePath(const QString& executable);

} // namespace merovin
