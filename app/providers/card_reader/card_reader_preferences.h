#pragma once

#include "app/models/template_scope.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace merovin {

class Preferences;

// The reader's saved preferences: their keys, and writes that finish however their owner goes.
namespace reader_preferences {

inline const QString kWasInEmulationKey = QStringLiteral("was_in_emulation_mode");
inline const QString kLastConnectedKey = QStringLiteral("desk_reader_last_connected_at");
inline const QString kInvalidPassBeepKey = QStringLiteral("enableInvalidPassBeep");
inline const QString kPreferredReaderKey = QStringLiteral("preferred_pcsc_reader");

// The given store, else the process-wide one (none when it cannot be opened).
std::shared_ptr<Preferences> orProcessStore(std::shared_ptr<Preferences> store);

// Writes `value` under `key` (none removes it) in the application's scope; nothing without a store.
void saveFlag(const std::shared_ptr<Preferences>& store, const QString& key, std::optional<bool> value);
void saveText(const std::shared_ptr<Preferences>& store, const QString& key, const QString& value);
// Stores which templates a tap is validated against; a failed write is ignored.
QCoro::Task<> saveValidationScope(TemplateScope scope);

} // namespace reader_preferences

} // namespace merovin
