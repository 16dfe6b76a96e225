/*
 * Remembers an answer, or the lack of one, for each pass id, so repeated calls to find() read the
 * hash instead of starting another look-up.
 */
#include "app/screens/pass_holder_names.h"

namespace merovin {

PassHolderNames::PassHolderNames(TaskScope& scope, std::function<void()> arrived)
    : scope_(scope), arrived_(std::move(arrived))
{
}

std::optional<PassHolder> PassHolderNames::find(const Lookup& lookup, const QString& passId, const QString& templateId)
{
    const auto known = holders_.constFind(passId);
    if (known != holders_.constEnd()) {
        return *known;
    }
    // Stored before the look-up starts, so calls made while it runs find an entry and start no
    // second one.
    holders_.insert(passId, std::nullopt);
    if (lookup) {
        scope_.start([lookup, passId, templateId] { return lookup(passId, templateId); },
                     [this, passId](const PassHolder& holder) {
                         holders_.insert(passId, holder);
                         arrived_();
                     });
    }
    return std::nullopt;
}

} // namespace merovin
