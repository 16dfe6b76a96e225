#pragma once

#include "app/models/message_channel.h"
#include "app/models/messaging_prefs.h"
#include "platform/json/document_value.h"

#include <optional>
#include <vector>

namespace merovin {

// Only the account owner changes the channels: not an employee session, not a team member in the account.
bool messagingPreferencesEditable(bool isEmployee, bool isCollaborator);

// The list with the channel at `from` moved to index `to` of the list after its removal, each channel's order
// its new position; the list as it was for an index out of range.
std::vector<MessageChannel> movedChannel(const std::vector<MessageChannel>& channels, int from, int to);

// {"messagingPreferences": …} for the signed-in user's data after a save: the account's stored map (other keys
// kept) with the saved `channels` entries and `cascade`.
firestore::Map savedMessagingProfile(const std::optional<firestore::Map>& accountData, const MessagingPrefs& prefs);

} // namespace merovin
