/*
 * Maps messaging channels to their stored identifiers and reads or writes the preference entries
 * that hold them. Two entry layouts are readable, while writing produces the one keyed by "id".
 * Both parsing and naming go through messageChannelId, so an identifier is spelled in one place.
 */
#include "app/models/message_channel.h"

#include "platform/json/document_value.h"

namespace merovin {

namespace {

constexpr MessageChannelType kTypes[] = {MessageChannelType::whatsapp, MessageChannelType::viber,
                                         MessageChannelType::sms};

std::optional<MessageChannelType> typeNamed(const firestore::Value* name)
{
    if (!name || !name->isString()) {
        return std::nullopt;
    }
    // Upper-casing lets the older lower-case names match too: "viber" and "VIBER" both give viber.
    const QString text = QString::fromStdString(name->asString()).toUpper();
    for (const MessageChannelType type : kTypes) {
        if (text == messageChannelId(type)) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace

QString messageChannelId(MessageChannelType type)
{
    switch (type) {
    case MessageChannelType::whatsapp:
        return QStringLiteral("WHATSAPP");
    case MessageChannelType::viber:
        return QStringLiteral("VIBER");
    case MessageChannelType::sms:
        // Leaves the switch for the SMS return below, which also gives the function a result after
        // the switch.
        break;
    }
    return QStringLiteral("SMS");
}

QString messageChannelTypeName(MessageChannelType type)
{
    return messageChannelId(type).toLower();
}

std::optional<MessageChannel> MessageChannel::fromJson(const firestore::Map& entry)
{
    MessageChannel channel;
    std::optional<MessageChannelType> type;
    // The presence of "id" alone selects the layout. An entry with an unknown id is rejected even
    // if its "type" would be valid.
    if (const firestore::Value* id = entry.find("id")) {
        type = typeNamed(id);
        if (type) {
            // A provisional order taken from the enumerator, for example 1 for viber;
            // MessagingPrefs::stored replaces it with the list position.
            channel.order = static_cast<int>(*type);
        }
    } else {
        type = typeNamed(entry.find("type"));
        const firestore::Value* order = entry.find("order");
        // A missing or null order stays 0 and does not reject the entry.
        if (order && !order->isNull()) {
            if (!order->isInteger()) {
                return std::nullopt;
            }
            channel.order = static_cast<int>(order->asInteger());
        }
    }
    if (!type) {
        return std::nullopt;
    }
    channel.type = *type;
    const firestore::Value* enabled = entry.find("enabled");
    if (enabled && !enabled->isNull()) {
        if (!enabled->isBoolean()) {
            return std::nullopt;
        }
        channel.enabled = enabled->asBool();
    }
    return channel;
}

firestore::Map MessageChannel::toJson() const
{
    return firestore::Map{{"enabled", enabled}, {"id", messageChannelId(type).toStdString()}};
}

MessageChannel MessageChannel::copyWith(std::optional<bool> newEnabled, std::optional<int> newOrder) const
{
    return MessageChannel{type, newEnabled.value_or(enabled), newOrder.value_or(order)};
}

std::vector<MessageChannel> defaultMessageChannels()
{
    // This sequence differs from the enumeration's, and each order equals its list index.
    // MessagingPrefs compares stored lists with this one, orders included.
    return {{MessageChannelType::viber, true, 0},
            {MessageChannelType::sms, true, 1},
            {MessageChannelType::whatsapp, true, 2}};
}

} // namespace merovin
