/*
 * Pure rules for the messaging settings: who may edit, how a channel moves, and what the profile
 * holds after a save.
 */
#include "app/screens/settings/message_preferences_rules.h"

namespace merovin {

bool messagingPreferencesEditable(bool isEmployee, bool isCollaborator)
{
    return !isEmployee && !isCollaborator;
}

std::vector<MessageChannel> movedChannel(const std::vector<MessageChannel>& channels, int from, int to)
{
    const int size = static_cast<int>(channels.size());
    if (from < 0 || from >= size || to < 0 || to >= size) {
        return channels;
    }
    std::vector<MessageChannel> moved = channels;
    // Copied out first, because erase() shifts the elements behind it.
    const MessageChannel channel = moved[static_cast<std::size_t>(from)];
    moved.erase(moved.begin() + from);
    // `to` counts in the shortened list. With A, B, C, D, from 0 and to 2, erasing leaves B, C, D
    // and inserting gives B, C, A, D.
    moved.insert(moved.begin() + to, channel);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        moved[i].order = static_cast<int>(i);
    }
    return moved;
}

firestore::Map savedMessagingProfile(const std::optional<firestore::Map>& accountData, const MessagingPrefs& prefs)
{
    firestore::Map stored;
    if (accountData) {
        if (const firestore::Value* current = accountData->find("messagingPreferences");
            current != nullptr && current->isMap()) {
            // A missing or non-map value leaves `stored` empty, so the result then holds just the
            // two keys set below.
            stored = current->asMap();
        }
    }
    stored.set("channels", firestore::Value(prefs.entries()));
    stored.set("cascade", firestore::Value(prefs.cascade));
    firestore::Map profile;
    profile.set("messagingPreferences", firestore::Value(std::move(stored)));
    return profile;
}

} // namespace merovin
