/*
 * Supplies the display side of messaging channels: a localized name, and a price line built from
 * rates parsed out of a price-list answer. The rates are keyed by the identifiers of
 * messageChannelId, which links the parsed answer to the channel being shown.
 */
#include "app/models/message_channel_texts.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/locale_resolution.h"
#include "app/l10n/number_format.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/messaging_texts.h"
#include "platform/json/json.h"

namespace merovin {

QString messageChannelName(const AppLocalizations& texts, MessageChannelType type)
{
    switch (type) {
    case MessageChannelType::whatsapp:
        return texts::whatsapp(texts);
    case MessageChannelType::viber:
        return texts::viber(texts);
    case MessageChannelType::sms:
        break;
    }
    return texts::smsChannel(texts);
}

std::optional<QString> messageChannelPrice(const AppLocalizations& texts, const MessageChannel& channel,
                                           const std::optional<MessagingRates>& rates)
{
    if (!rates) {
        return std::nullopt;
    }
    const auto rate = rates->find(messageChannelId(channel.type));
    if (rate == rates->end()) {
        return std::nullopt;
    }
    // Rates are in cents, so a rate of 6 becomes 0.06 and is shown with two decimals.
    const QString amount =
        formatCurrency(rate->second / 100.0, QStringLiteral("€"), 2, intlLocaleName(texts::localeName(texts)));
    return channel.type == MessageChannelType::sms ? texts::messagingPricePerSms(texts, amount)
                                                   : texts::messagingPricePerMessage(texts, amount);
}

std::optional<MessagingRates> messagingRatesFromBody(const QByteArray& body)
{
    // Decoding and encoding again replaces malformed UTF-8 sequences, so the parser receives
    // well-formed text.
    const std::optional<Json> answer = parseJson(QString::fromUtf8(body).toUtf8());
    if (!answer || !answer->is_object()) {
        return std::nullopt;
    }
    MessagingRates rates;
    const Json* channels = jsonObject(*answer, "channels");
    if (!channels) {
        // An object without channels gives an empty set of rates, not none. The caller can tell it
        // from an unreadable body, though messageChannelPrice yields no price in either case.
        return rates;
    }
    for (auto it = channels->begin(); it != channels->end(); ++it) {
        if (const std::optional<double> cents = jsonNumber(it.value(), "cents")) {
            rates[QString::fromStdString(it.key())] = *cents;
        }
    }
    return rates;
}

} // namespace merovin
