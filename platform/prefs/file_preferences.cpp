#include "platform/prefs/file_preferences.h"

#include "platform/files/atomic_file_write.h"
#include "platform/prefs/preference_codec.h"

#include <QFile>
#include <QtDebug>

namespace merovin {

namespace {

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

void FilePreferences::store(const QString& key, std::optional<PreferenceValue> value)
{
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

void FilePreferences::load()
{
    QFile file(filePath_);
    if (!file.exists()) {
        values_.clear();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw PreferencesError(describe(filePath_, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.trimmed().isEmpty()) {
        values_.clear();
        return;
    }
    const std::optional<Json> document = parseJson(bytes);
    if (!document || !document->is_object()) {
        // Keep the unreadable file for inspection instead of overwriting it with the next write.
        const QString aside = filePath_ + ".unreadable";
        QFile::remove(aside);
        if (!QFile::rename(filePath_, aside)) {
            throw PreferencesError(describe(filePath_, "unreadable and cannot be moved aside"));
        }
        qWarning().noquote() << "Preferences: unreadable file moved to" << aside;
        values_.clear();
        return;
    }
    QStringList skipped;
    values_ = decodePreferences(*document, &skipped);
    if (!skipped.isEmpty()) {
        qWarning().noquote() << "Preferences: ignored entries of an unknown kind:" << skipped.join(", ");
    }
}

void FilePreferences::writeFile(const QMap<QString, PreferenceValue>& values) const
{
    const std::string text = encodePreferences(values).dump(2) + "\n";
    if (const auto failure = writeFileAtomically(filePath_, QByteArrayView(text.data(), text.size()))) {
        throw PreferencesError(describe(failure->path, failure->problem));
    }
}

} // namespace merovin
