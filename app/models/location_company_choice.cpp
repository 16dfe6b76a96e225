/*
 * Treats an absent company id and an empty one as equal, so choosing "" over none writes nothing.
 */
#include "app/models/location_company_choice.h"

namespace merovin {

std::optional<QString> locationCompanyEdit(const std::optional<QString>& chosen, const std::optional<QString>& stored)
{
    const QString picked = chosen.value_or(QString());
    const QString kept = stored.value_or(QString());
    if (picked == kept) {
        return std::nullopt;
    }
    return picked;
}

} // namespace merovin
