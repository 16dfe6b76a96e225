#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Map;
}

namespace merovin {

enum class MessageChannelType { whatsapp, viber, sms };

// "WHATSAPP", "VIBER" or "SMS": the identifier the stored entries and the price list use.
QString messageChannelId(MessageChannelType type);
// "whatsapp", "viber" or "sms".
QString messageChannelTypeName(MessageChannelType type);

// One messaging channel of the account's preferences; the list position is its priority.
struct MessageChannel {
    MessageChannelType type = MessageChannelType::sms;
    bool enabled = true;
    int order = 0;

    // Reads {"id", "enabled"} or the older {"type", "order", "enabled"} (`enabled` missing or null reads as
    // true). None for a name that is no channel, an `enabled` that is not a boolean or an older `order` that
    // is not an integer: such an entry belongs to someone else and is kept as it is stored.
    static std::optional<MessageChannel> fromJson(const firestore::Map& entry);
    // {"enabled", "id"}; the order is the list position.
    firestore::Map toJson() const;

    MessageChannel copyWith(std::optional<bool> newEnabled, std::optional<int> newOrder = std::nullopt) const;
    bool operator==(const MessageChannel&) const = default;
};

// viber, sms, whatsapp, all enabled.
std::vector<MessageChannel> defaultMessageChannels();

} // namespace merovin
