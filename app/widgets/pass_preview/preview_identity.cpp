#include "app/widgets/pass_preview/preview_identity.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/stamp_texts.h"

namespace merovin {

std::optional<QString> previewHolderName(const std::optional<firestore::Map>& userData,
                                         const std::optional<QString>& accountDisplayName)
{
    if (userData) {
        for (const char* key : {"displayName", "name"}) {
            const firestore::Value* value = userData->find(key);
            if (value && value->isString()) {
                const QString trimmed = QString::fromStdString(value->asString()).trimmed();
                if (!trimmed.isEmpty()) {
                    return trimmed;
                }
            }
        }
    }
    if (accountDisplayName && !accountDisplayName->trimmed().isEmpty()) {
        return accountDisplayName->trimmed();
    }
    return std::nullopt;
}

PassRowLabels passRowLabelsFor(const AppLocalizations& texts)
{
    return {texts::memberName(texts), texts::points(texts), texts::stamps(texts)};
}

} // namespace merovin
