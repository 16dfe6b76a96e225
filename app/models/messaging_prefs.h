#pragma once

#include "app/models/message_channel.h"
#include "platform/json/document_value.h"

#include <optional>
#include <vector>

namespace merovin {

// The account's messaging preferences as its users document holds them under `messagingPreferences`.
struct MessagingPrefs {
    // Never empty; each channel's order is its stored array position.
    std::vector<MessageChannel> channels;
    // Off only when stored as exactly false.
    bool cascade = true;
    // Stored entries that name no channel or are mistyped, in their stored order: written back unchanged.
    firestore::Array kept;

    // The stored list as it is (the defaults when it holds no channel).
    static MessagingPrefs stored(const std::optional<firestore::Map>& document);
    // As stored, with the channels missing from a stored list added switched off after it.
    static MessagingPrefs fromDoc(const std::optional<firestore::Map>& document);

    std::vector<MessageChannel> enabledInOrder() const;
    // The entries to store: the channels in list order, then the kept entries.
    firestore::Array entries() const;
};

} // namespace merovin
