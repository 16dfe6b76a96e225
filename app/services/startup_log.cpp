/*
 * Writes a small start-up log, with one process-wide state deciding where each line goes. Until
 * init succeeds the path in that state is empty: write does nothing, while writeOrAppend adds to
 * the file already on disk and keeps a copy. init then rotates the file, writes the header and the
 * kept copies, and sets the path, after which write appends until the cap is passed.
 */
#include "app/services/startup_log.h"
#include "platform/files/owner_only.h"

#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "app/services/log_directory.h"
#include "app/services/log_rotation.h"

#include <QDir>
#include <QFile>

namespace merovin {

namespace {

const QString kStartupLogName = QStringLiteral("startup.log");

// An empty `file` means the log is not open. `early` holds finished lines, stamped and ending in a
// newline, so init can join them as they are.
struct StartupLogState {
    QString file;
    qint64 written = 0;
    bool capped = false;
    QStringList early;
    qint64 cap = StartupLog::kDefaultCap;
};

StartupLogState& state()
{
    static StartupLogState s;
    return s;
}

bool appendText(const QString& path, const QString& text, bool truncate = false)
{
    QFile file(path);
    // Owner-only from its creation on, like the cache.
    if (!file.open(QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append),
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    // QFile buffers its writes, so the flush is needed for a disk error to show in the result.
    const bool ok = file.write(text.toUtf8()) >= 0 && file.flush();
    file.close();
    return ok;
}

QString stampedLine(const QString& message)
{
    return QLatin1Char('[') + log_format::timestampNow() + QStringLiteral("] ") + message + QLatin1Char('\n');
}

} // namespace

void StartupLog::init(const QStringList& preamble)
{
    StartupLogState& s = state();
    const auto folder = logDirectory();
    if (!folder) {
        return;
    }
    makeOwnerOnlyFolders(*folder);
    const QString file = QDir(*folder).filePath(kStartupLogName);
    const bool rotated = log_rotation::rotateLogFile(file);
    QString text = log_format::headerLines(*folder, preamble).join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (const QString& line : s.early) {
        text += line;
    }
    s.early.clear();
    // The rotation's result picks the open mode: true starts the file afresh, false adds the
    // header after what is there.
    if (!appendText(file, text, rotated)) {
        return;
    }
    // Set only once the header is written, so after a failure isOpen() stays false. The header and
    // the early lines count towards the cap.
    s.file = file;
    s.written = text.size();
    s.capped = false;
}

void StartupLog::write(const QString& message)
{
    StartupLogState& s = state();
    if (s.file.isEmpty() || s.capped) {
        return;
    }
    const QString line = stampedLine(message);
    appendText(s.file, line);
    s.written += line.size();
    // Checked after writing, so the line that passes the cap is still kept. With a cap of 100 and
    // 90 written, a line of 20 goes in, the notice follows, and later lines are dropped.
    if (s.written > s.cap) {
        // The text names the production cap also when a test set a smaller one.
        appendText(s.file,
                   stampedLine(mainLogMessage(lcStartupLog(),
                                              QStringLiteral("2 MB reached — further lines are in merovin.log only"))));
        s.capped = true;
    }
}

void StartupLog::appendToExisting(const QString& message)
{
    const auto folder = logDirectory();
    if (!folder) {
        return;
    }
    makeOwnerOnlyFolders(*folder);
    appendText(QDir(*folder).filePath(kStartupLogName), stampedLine(message));
}

void StartupLog::writeOrAppend(const QString& message)
{
    StartupLogState& s = state();
    if (!s.file.isEmpty()) {
        write(message);
        return;
    }
    appendToExisting(message);
    // The first 20 lines are kept; later ones go to the existing file alone.
    if (s.early.size() < kEarlyLineLimit) {
        s.early.append(QLatin1Char('[') + log_format::timestampNow() + QStringLiteral("] (before start-up) ") +
                       message + QLatin1Char('\n'));
    }
}

bool StartupLog::isOpen()
{
    return !state().file.isEmpty();
}

void StartupLog::setCapForTesting(qint64 cap)
{
    state().cap = cap;
}

void StartupLog::resetForTesting()
{
    state() = StartupLogState{};
}

} // namespace merovin
