#include "app/models/message_channel.h"

#include "platform/json/document_value.h"

#include <QString>
#include <stdexcept>

namespace merovin {

namespace {

constexpr MessageChannelType kTypes[] = {MessageChannelType::whatsapp, MessageChannelType::viber,
                                         MessageChannelType::sms};

const char* idOf(MessageChannelType type)
{
    switch (type) {
    case MessageChannelType::whatsapp:
        return "WHATSAPP";
    case MessageChannelType::viber:
        return "VIBER";
    case MessageChannelType::sms:
        break;
    }
    return "SMS";
}

MessageChannelType typeNamed(const firestore::Value* name)
{
    const QString text = name && name->isString() ? QString::fromStdString(name->asString()).toUpper() : QString();
    for (const MessageChannelType type : kTypes) {
        if (text == QLatin1String(idOf(type))) {
            return type;
        }
    }
    return MessageChannelType::sms;
}

} // namespace

MessageChannel MessageChannel::fromJson(const firestore::Map& entry)
{
    MessageChannel channel;
    if (const firestore::Value* id = entry.find("id")) {
        channel.type = typeNamed(id);
        channel.order = static_cast<int>(channel.type);
    } else {
        channel.type = typeNamed(entry.find("type"));
        const firestore::Value* order = entry.find("order");
        if (order && !order->isNull()) {
            if (!order->isInteger()) {
                throw std::invalid_argument("order is not an integer");
            }
            channel.order = static_cast<int>(order->asInteger());
        }
    }
    const firestore::Value* enabled = entry.find("enabled");
    if (enabled && !enabled->isNull()) {
        if (!enabled->isBoolean()) {
            throw std::invalid_argument("enabled is not a boolean");
        }
        channel.enabled = enabled->asBool();
    }
    return channel;
}

firestore::Map MessageChannel::toJson() const
{
    return firestore::Map{{"enabled", enabled}, {"id", idOf(type)}};
}

std::vector<MessageChannel> defaultMessageChannels()
{
    return {{MessageChannelType::viber, true, 0},
            {MessageChannelType::sms, true, 1},
            {MessageChannelType::whatsapp, true, 2}};
}

std::vector<MessageChannel> messageChannelsFromDocument(const std::optional<firestore::Map>& document)
{
    const firestore::Value* preferences = document ? document->find("messagingPreferences") : nullptr;
    const firestore::Value* channels =
        preferences && preferences->isMap() ? preferences->asMap().find("channels") : nullptr;
    if (!channels || !channels->isArray() || channels->asArray().empty()) {
        return defaultMessageChannels();
    }
    std::vector<MessageChannel> result;
    for (const firestore::Value& entry : channels->asArray()) {
        if (!entry.isMap()) {
            throw std::invalid_argument("channel entry is not a map");
        }
        MessageChannel channel = MessageChannel::fromJson(entry.asMap());
        channel.order = static_cast<int>(result.size());
        result.push_back(channel);
    }
    return result;
}

} // namespace merovin
