#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <QStringList>

namespace merovin {

// Fields the validator shows in rows of its own.
bool isPassStatusKey(const QString& key);
// Campaign fields, never shown.
bool isCampaignKey(const QString& key);
// The value as a detail row shows it (empty for a missing one).
QString passFieldText(const firestore::Value* value);

// Not a campaign field, and a value that is present and neither a map nor a list.
bool isDisplayablePassField(const QString& key, const firestore::Value* value);
// The value's trimmed lower-case text is not empty and equals that of a shown value.
bool repeatsShownValue(const firestore::Value* value, const QStringList& shown);

} // namespace merovin
