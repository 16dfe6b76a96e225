/*
 * Builds the map of member fields to write from the edited texts, storing filled ones trimmed.
 */
#include "app/models/compact_member_edit.h"

#include "app/models/member_record.h"

namespace merovin {

firestore::Map compactMemberChanges(const firestore::Map& member,
                                    const std::vector<std::pair<QString, QString>>& fields)
{
    firestore::Map changes;
    for (const auto& [id, text] : fields) {
        const std::string key = id.toStdString();
        if (!text.isEmpty()) {
            changes.set(key, text.trimmed().toStdString());
        } else if (!recordText(member, key).value_or(QString()).isEmpty()) {
            // An empty text clears a stored one; when both are empty, the key stays out of the
            // changes.
            changes.set(key, std::string());
        }
    }
    return changes;
}

} // namespace merovin
