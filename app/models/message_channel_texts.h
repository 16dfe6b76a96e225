#pragma once

#include "app/models/message_channel.h"

#include <QString>
#include <map>
#include <optional>

namespace merovin {

class AppLocalizations;

// Price of one delivered message in euro cents by stored channel identifier ("SMS").
using MessagingRates = std::map<QString, double>;

// "WhatsApp", "Viber" or the catalogue's SMS name.
QString messageChannelName(const AppLocalizations& texts, MessageChannelType type);

// "€0.06 per 160 characters" (SMS) or "… per message", in the catalogue's number format; none without a
// price for the channel.
std::optional<QString> messageChannelPrice(const AppLocalizations& texts, const MessageChannel& channel,
                                           const std::optional<MessagingRates>& rates);

// The rates of a price-list answer body: `channels` maps identifiers to objects with a numeric `cents`;
// other values are skipped. None for a body that is not a JSON object.
std::optional<MessagingRates> messagingRatesFromBody(const QByteArray& body);

} // namespace merovin
