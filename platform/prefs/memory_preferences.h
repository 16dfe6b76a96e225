#pragma once

#include "platform/prefs/preferences.h"

#include <QMap>

namespace merovin {

// Preferences held in memory only, for tests and for running without a writable folder. A test can make
// every write (or reload) fail to exercise a failing store.
class MemoryPreferences final : public Preferences {
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(QMap<QString, PreferenceValue> values) : values_(std::move(values)) {}

    std::optional<PreferenceValue> value(const QString& key) const override;
    QStringList keys() const override { return values_.keys(); }

    void setFailWrites(bool fail) { failWrites_ = fail; }
    void setFailReloads(bool fail) { failReloads_ = fail; }
    int writeCount() const { return writeCount_; }

protected:
    void store(const QString& key, std::optional<PreferenceValue> value) override;
    void load() override;

private:
    QMap<QString, PreferenceValue> values_;
    bool failWrites_ = false;
    bool failReloads_ = false;
    int writeCount_ = 0;
};

} // namespace merovin
