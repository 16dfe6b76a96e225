#pragma once

#include "app/models/template_draft.h"
#include "platform/json/document_value.h"

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// The sample holder's name: the user document's "displayName", else its "name" (the first text not blank,
// trimmed), else the signed-in account's display name trimmed; none when all are blank or missing.
std::optional<QString> previewHolderName(const std::optional<firestore::Map>& userData,
                                         const std::optional<QString>& accountDisplayName);

// The row labels of a new draft in the catalogue's language.
PassRowLabels passRowLabelsFor(const AppLocalizations& texts);

} // namespace merovin
