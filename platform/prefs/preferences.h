#pragma once

#include "platform/errors/error.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <variant>

namespace merovin {

// One stored preference. The kinds never turn into each other: an int stays an int, a double a double.
using PreferenceValue = std::variant<bool, qint64, double, QString, QStringList>;

// The store could not be read or written.
class PreferencesError : public Error {
public:
    explicit PreferencesError(const std::string& message) : Error({"preferences", "storage-failed"}, message) {}
};

// The typed key-value store of the user's choices. Reads answer from memory at once; writes update memory
// and the backing storage, and fail with PreferencesError (memory then keeps the earlier value).
// A read of a key that holds another kind answers none.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<PreferenceValue> value(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    bool contains(const QString& key) const { return value(key).has_value(); }

    std::optional<bool> getBool(const QString& key) const { return get<bool>(key); }
    std::optional<qint64> getInt(const QString& key) const { return get<qint64>(key); }
    std::optional<double> getDouble(const QString& key) const { return get<double>(key); }
    std::optional<QString> getString(const QString& key) const { return get<QString>(key); }
    std::optional<QStringList> getStringList(const QString& key) const { return get<QStringList>(key); }

    QCoro::Task<> set(const QString& key, PreferenceValue value);
    QCoro::Task<> setBool(const QString& key, bool value) { return set(key, PreferenceValue(value)); }
    QCoro::Task<> setInt(const QString& key, qint64 value) { return set(key, PreferenceValue(value)); }
    QCoro::Task<> setDouble(const QString& key, double value) { return set(key, PreferenceValue(value)); }
    QCoro::Task<> setString(const QString& key, const QString& value) { return set(key, PreferenceValue(value)); }
    QCoro::Task<> setStringList(const QString& key, const QStringList& value)
    {
        return set(key, PreferenceValue(value));
    }
    QCoro::Task<> remove(const QString& key);
    // Re-reads the backing storage, dropping what memory holds.
    QCoro::Task<> reload();

    // The same operations without waiting; they fail by throwing PreferencesError.
    void setNow(const QString& key, PreferenceValue value) { store(key, std::move(value)); }
    void removeNow(const QString& key) { store(key, std::nullopt); }
    void reloadNow() { load(); }

protected:
    // Sets (a value) or removes (none) one key in memory and in the backing storage.
    virtual void store(const QString& key, std::optional<PreferenceValue> value) = 0;
    virtual void load() = 0;

private:
    template <typename T>
    std::optional<T> get(const QString& key) const
    {
        const auto found = value(key);
        if (found) {
            if (const T* typed = std::get_if<T>(&*found)) {
                return *typed;
            }
        }
        return std::nullopt;
    }
};

} // namespace merovin
