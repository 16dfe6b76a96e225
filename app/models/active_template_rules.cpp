/*
 * Keeps the active templates to a single type, with the default template first in the list. One
 * function edits the set after a click and the other rebuilds it from saved ids; both compare
 * types through the same lookup.
 */
#include "app/models/active_template_rules.h"

namespace merovin {

std::optional<QString> templateTypeIn(const TemplateTypes& typesById, const QString& id)
{
    const auto found = typesById.find(id);
    return found == typesById.end() ? std::nullopt : found->second;
}

QStringList toggledTemplateSet(const QStringList& current, const QString& id, const TemplateTypes& typesById)
{
    if (!current.isEmpty() && templateTypeIn(typesById, id) == templateTypeIn(typesById, current.first())) {
        if (current.contains(id)) {
            // Returning the set unchanged keeps it from becoming empty, so a default remains.
            if (current.size() == 1) {
                return current;
            }
            QStringList without = current;
            without.removeAll(id);
            return without;
        }
        return current + QStringList{id};
    }
    return {id};
}

QStringList effectiveActiveTemplateIds(const std::optional<QString>& primaryId, const QStringList& savedIds,
                                       const TemplateTypes& typesById)
{
    if (!primaryId || primaryId->isEmpty()) {
        return {};
    }
    const QString& primary = *primaryId;
    if (savedIds.isEmpty() || savedIds.first() != primary || !typesById.contains(primary)) {
        return {primary};
    }
    const auto primaryType = templateTypeIn(typesById, primary);
    QStringList ids{primary};
    // Starts at 1 because the first saved id was just matched to the primary. With primary a,
    // saved a, b, c and c of another type, the result is a, b.
    for (qsizetype i = 1; i < savedIds.size(); ++i) {
        const QString& id = savedIds[i];
        if (id != primary && typesById.contains(id) && templateTypeIn(typesById, id) == primaryType) {
            ids.append(id);
        }
    }
    return ids;
}

} // namespace merovin
