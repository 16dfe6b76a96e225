/*
 * Appends the bridge's messages to one file and copies a part of them to the application log.
 * write() redacts the text first, so the debug trace, the mirrored copy and the file all get the
 * same cleaned line, then hands the stamped line to writeToFile(). That step fixes the path, looks
 * at the size from time to time, puts a header in when one is due and appends the line. The file
 * is opened anew for each append, so the object keeps only the path, its counters and the header
 * flag between calls.
 */
#include "app/services/reader/bridge_log.h"
#include "platform/files/owner_only.h"

#include "app/config/build_info.h"
#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "app/services/log_directory.h"
#include "app/services/log_redaction.h"
#include "app/services/log_rotation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace merovin {

namespace {

QString defaultFolder()
{
    if (const auto folder = logDirectory()) {
        return *folder;
    }
    const QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    return QDir(localAppData.isEmpty() ? QDir::currentPath() : localAppData).filePath(QStringLiteral("Merovin"));
}

// The match is case-sensitive, which is why both "Card" and "card" are listed: "restarting"
// matches, "Restarting" does not.
bool mirrored(const QString& message)
{
    static const QStringList markers = {QStringLiteral("ERROR"),     QStringLiteral("WARNING"),
                                        QStringLiteral("restart"),   QStringLiteral("Successful"),
                                        QStringLiteral("heartbeat"), QStringLiteral("disconnect"),
                                        QStringLiteral("Card"),      QStringLiteral("card")};
    for (const QString& marker : markers) {
        if (message.contains(marker)) {
            return true;
        }
    }
    return false;
}

// The owner-only permissions take effect when this open creates the file. A short write counts as
// a failure, as a failed open does.
bool append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    return file.write(bytes) == bytes.size();
}

} // namespace

BridgeLog::BridgeLog(Options options) : options_(std::move(options))
{
    // An empty std::function throws when called, so each unset option gets its default here and
    // the other methods call them unchecked.
    if (!options_.folder) {
        options_.folder = defaultFolder;
    }
    if (!options_.rotate) {
        options_.rotate = log_rotation::rotateLogFile;
    }
    if (!options_.timestamp) {
        options_.timestamp = log_format::timestampNow;
    }
}

void BridgeLog::write(const QString& message)
{
    // The CLI's own lines and replies pass through here as well: no secret reaches either output, and of
    // a long line only its beginning.
    const QString redacted = redactedLogText(message);
    const QString line = QLatin1Char('[') + options_.timestamp() + QStringLiteral("] ") + redacted;
    qCDebug(lcBridgeTrace).noquote() << line;
    ++messages_;
    // The first 5,000 messages are all mirrored; from number 5,001 on only those with a marker
    // are. The marker is looked for in the redacted text, so a word cut off a long message no
    // longer counts.
    if (messages_ <= mirroredMessages || mirrored(redacted)) {
        qCInfo(lcBridge).noquote() << redacted;
    }
    writeToFile(line);
}

void BridgeLog::writeToFile(const QString& line)
{
    try {
        // The path is kept only once the folder step has returned. If that throws, path_ stays
        // empty and the next write tries the folder again.
        if (path_.isEmpty()) {
            const QString folder = options_.folder();
            makeOwnerOnlyFolders(folder);
            path_ = QDir(folder).filePath(QStringLiteral("kestrune_bridge.log"));
        }
        // The check comes before the append, so the line that triggers a rotation goes into the
        // new file, below its header.
        if (++writesSinceCheck_ >= checkEveryWrites) {
            writesSinceCheck_ = 0;
            const QFileInfo info(path_);
            if (info.exists() && info.size() > rotateAboveBytes) {
                if (options_.rotate(path_)) {
                    // With a blocked rotation, a file of 6,000,000 bytes just keeps growing; only
                    // past 20,971,520 is its content given up.
                    headerDue_ = true;
                } else if (info.size() > overwriteAboveBytes) {
                    QFile file(path_);
                    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                        file.write((QStringLiteral("--- LOG ROTATED (rotation blocked: file in use) at ") +
                                    options_.timestamp() + QStringLiteral(" ---\n"))
                                       .toUtf8());
                        headerDue_ = true;
                    }
                }
            }
        }
        if (headerDue_) {
            const QString header = log_format::header(QDateTime::currentDateTime(), QFileInfo(path_).absolutePath()) +
                                   QLatin1Char('\n') + BuildInfo::versionLine() + QLatin1Char('\n');
            // The flag falls only after a successful append, so a failed header is tried again
            // with the next line.
            if (append(path_, header.toUtf8())) {
                headerDue_ = false;
            }
        }
        append(path_, (line + QLatin1Char('\n')).toUtf8());
    } catch (...) {
        // Synchronous: no await in its try.
        // Logging never fails its caller.
    }
}

void traceBridge(const QString& message)
{
    qCDebug(lcBridgeTrace).noquote() << redactedLogText(message);
}

} // namespace merovin
