#pragma once

#include "platform/prefs/preferences.h"

#include <QMap>

namespace merovin {

// Preferences kept in one JSON object file: booleans, integers, reals (always written with a fraction or
// exponent), texts and arrays of texts. Every write replaces the file atomically, so a crash leaves the
// old file or the new one, never half of one.
class FilePreferences final : public Preferences {
public:
    // Reads `filePath` (a missing file is an empty store). A file that cannot be parsed is kept aside as
    // "<file>.unreadable" and the store starts empty. One that cannot be read (no permission, a folder or
    // pipe in its place) is left as it is: the store starts with the defaults, says so under
    // "merovin.prefs", and refuses every write (PreferencesError) until a reload reads the file. Never
    // fails.
    explicit FilePreferences(QString filePath);

    const QString& filePath() const { return filePath_; }

    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override { return values_.keys(); }

protected:
    void store(const QString& key, std::optional<PreferenceValue> value) override;
    void load() override;

private:
    void writeFile(const QMap<QString, PreferenceValue>& values) const;
    void startWithDefaults(const QString& reason);

    QString filePath_;
    QMap<QString, PreferenceValue> values_;
    QString unreadable_; // why the file on disk could not be read; empty when it could
};

} // namespace merovin
