/*
 * Takes the first of name and id that is not blank and trims it: a name of two spaces with the id
 * " 7 " gives "7", and two blanks give the localized unknown text.
 */
#include "app/screens/analytics/analytics_location_label.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"

namespace merovin {

QString analyticsLocationLabel(const std::optional<QString>& name, const QString& id, const AppLocalizations& texts)
{
    for (const QString& text : {name.value_or(QString()), id}) {
        if (!text.trimmed().isEmpty()) {
            return text.trimmed();
        }
    }
    return texts::unknown(texts);
}

} // namespace merovin
