/*
 * Keeps preferences in a map in memory and mirrors each change to a JSON file. Loading fills the
 * map and decides whether the file may be replaced later; lookups then use the map alone. A store
 * writes the whole new map first and adopts it only once that has succeeded. The text in
 * unreadable_ links the two sides: while it is set, every store is refused.
 */
#include "platform/prefs/file_preferences.h"

#include "platform/files/atomic_file_write.h"
#include "platform/json/json.h"
#include "platform/prefs/preference_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace merovin {

namespace {

// Reaches merovin.log under the tag "Preferences".
Q_LOGGING_CATEGORY(lcPreferences, "merovin.prefs")

std::string describe(const QString& path, const QString& problem)
{
    return (path + ": " + problem).toStdString();
}

} // namespace

FilePreferences::FilePreferences(QString filePath) : filePath_(std::move(filePath))
{
    load();
}

std::optional<PreferenceValue> FilePreferences::value(const QString& key) const
{
    const auto found = values_.constFind(key);
    if (found == values_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// An empty `value` removes the key; removing a key that is not held writes nothing.
void FilePreferences::store(const QString& key, std::optional<PreferenceValue> value)
{
    if (!unreadable_.isEmpty()) {
        throw PreferencesError(
            describe(filePath_, "not saved: the file could not be read (" + unreadable_ + ") and is left as it is"));
    }
    if (const auto held = values_.constFind(key); value && held != values_.constEnd() && *held == *value) {
        return; // unchanged: the file already holds it
    }
    // The change is made on a copy because writeFile() can throw; values_ then still matches the
    // file.
    QMap<QString, PreferenceValue> next = values_;
    if (value) {
        next.insert(key, std::move(*value));
    } else if (!next.contains(key)) {
        return;
    } else {
        next.remove(key);
    }
    writeFile(next);
    values_ = std::move(next);
}

void FilePreferences::startWithDefaults(const QString& reason)
{
    values_.clear();
    // store() treats any non-empty reason as the ban on writing, so `reason` must not be empty.
    unreadable_ = reason;
    qCWarning(lcPreferences).noquote() << filePath_
                                       << "cannot be read (" + reason +
                                              "); starting with the defaults and leaving the file as it is";
}

void FilePreferences::load()
{
    // Cleared first, so that a reload which succeeds allows writing again.
    unreadable_.clear();
    const QFileInfo info(filePath_);
    if (!info.exists()) {
        values_.clear();
        return;
    }
    if (!info.isFile()) {
        // A folder, pipe or device in the file's place: never opened (a pipe would block the start).
        startWithDefaults(QStringLiteral("not a regular file"));
        return;
    }
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        startWithDefaults(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no error result of its own, so a read that broke off would otherwise pass for
    // the whole file.
    if (file.error() != QFileDevice::NoError) {
        startWithDefaults(file.errorString());
        return;
    }
    file.close();
    // An empty or blank file counts as an empty store, not as broken JSON, and is not moved aside.
    if (bytes.trimmed().isEmpty()) {
        values_.clear();
        return;
    }
    const std::optional<Json> document = parseJson(bytes);
    if (!document || !document->is_object()) {
        // Keep the unreadable file for inspection instead of overwriting it with the next write.
        const QString aside = filePath_ + ".unreadable";
        // QFile::rename does not overwrite, so an earlier set-aside file has to go first; only the
        // latest one is kept.
        QFile::remove(aside);
        if (!QFile::rename(filePath_, aside)) {
            // The broken file is still in place here, so writes are blocked to keep it from being
            // replaced.
            startWithDefaults(QStringLiteral("not valid JSON, and it cannot be moved aside"));
            return;
        }
        qCWarning(lcPreferences).noquote() << "unreadable file moved to" << aside;
        values_.clear();
        return;
    }
    QStringList skipped;
    values_ = decodePreferences(*document, &skipped);
    if (!skipped.isEmpty()) {
        qCWarning(lcPreferences).noquote() << "ignored entries of an unknown kind:" << skipped.join(", ");
    }
}

void FilePreferences::writeFile(const QMap<QString, PreferenceValue>& values) const
{
    // The text needs a name of its own because the view passed below only points into it.
    const std::string text = encodePreferences(values).dump(2) + "\n";
    if (const auto failure = writeFileAtomically(filePath_, QByteArrayView(text.data(), text.size()),
                                                 FileWriteOptions{.ownerOnly = true})) {
        throw PreferencesError(describe(failure->path, failure->problem));
    }
}

} // namespace merovin
