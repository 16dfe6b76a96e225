#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// The reader bridge's own log, kestrune_bridge.log: one synchronous append per message, the size looked at
// every 500th write (rotation past 5,242,880 bytes keeping two older files, or an overwrite past 20,971,520
// when the rotation is blocked), a header before the first line and after each rotation; owner-only. Secrets
// in the messages are redacted and a long message is cut (redactedLogText). Never fails.
class BridgeLog {
public:
    struct Options {
        // The folder; by default the application log folder, else LOCALAPPDATA + Merovin, else the current one.
        std::function<QString()> folder;
        std::function<bool(const QString&)> rotate; // by default the application logger's rotation
        std::function<QString()> timestamp;         // by default the logger's local ISO-8601 time
    };

    static constexpr qint64 rotateAboveBytes = 5'242'880;
    static constexpr qint64 overwriteAboveBytes = 20'971'520;
    static constexpr int checkEveryWrites = 500;
    static constexpr int mirroredMessages = 5'000;

    explicit BridgeLog(Options options = {});

    void write(const QString& message);
    // The file, fixed at the first write (empty before).
    QString path() const { return path_; }

private:
    void writeToFile(const QString& line);

    Options options_;
    QString path_;
    bool headerDue_ = true;
    int writesSinceCheck_ = 0;
    int messages_ = 0;
};

// A trace line of the bridge, redacted, in the application log (off unless its category is enabled).
void traceBridge(const QString& message);

} // namespace merovin
