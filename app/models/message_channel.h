#pragma once

#include <optional>
#include <vector>

namespace merovin::firestore {
class Map;
}

namespace merovin {

enum class MessageChannelType { whatsapp, viber, sms };

// One messaging channel of the account's preferences; the list position is its priority.
struct MessageChannel {
    MessageChannelType type = MessageChannelType::sms;
    bool enabled = true;
    int order = 0;

    // Reads {"id", "enabled"} or the older {"type", "order", "enabled"}; an unknown name reads as sms. Throws
    // std::invalid_argument when `enabled` is not a boolean or `order` not an integer.
    static MessageChannel fromJson(const firestore::Map& entry);
    // {"enabled", "id"}; the order is the list position.
    firestore::Map toJson() const;
};

// viber, sms, whatsapp, all enabled.
std::vector<MessageChannel> defaultMessageChannels();

// The channels of a users document, renumbered by position; the defaults without a stored list. Throws as
// fromJson (and for an entry that is not a map).
std::vector<MessageChannel> messageChannelsFromDocument(const std::optional<firestore::Map>& document);

} // namespace merovin
