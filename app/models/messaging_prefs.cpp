/*
 * Builds an account's channel preferences from its document and turns them back into stored
 * entries. Reading separates recognised channels from map entries that MessageChannel::fromJson
 * declines, and entries() writes both groups. fromDoc builds on stored and completes a customised
 * list with the channels it lacks.
 */
#include "app/models/messaging_prefs.h"

#include <algorithm>

namespace merovin {

MessagingPrefs MessagingPrefs::stored(const std::optional<firestore::Map>& document)
{
    MessagingPrefs prefs;
    const firestore::Value* preferences = document ? document->find("messagingPreferences") : nullptr;
    if (preferences && preferences->isMap()) {
        const firestore::Map& map = preferences->asMap();
        const firestore::Value* cascade = map.find("cascade");
        // Cascade is on unless the document holds an explicit false; a missing value or one of
        // another kind counts as on.
        prefs.cascade = !(cascade && cascade->isBoolean() && !cascade->asBool());
        const firestore::Value* channels = map.find("channels");
        if (channels && channels->isArray()) {
            const firestore::Array& stored = channels->asArray();
            for (std::size_t position = 0; position < stored.size(); ++position) {
                const firestore::Value& entry = stored[position];
                if (!entry.isMap()) {
                    continue;
                }
                if (const std::optional<MessageChannel> channel = MessageChannel::fromJson(entry.asMap())) {
                    // The position counts the declined entries too: with an unknown entry first
                    // and SMS second, SMS gets order 1.
                    prefs.channels.push_back(channel->copyWith(std::nullopt, static_cast<int>(position)));
                } else {
                    prefs.kept.push_back(entry);
                }
            }
        }
    }
    // Also applies when a list exists but none of its entries was recognised; the declined ones
    // remain in kept.
    if (prefs.channels.empty()) {
        prefs.channels = defaultMessageChannels();
    }
    return prefs;
}

MessagingPrefs MessagingPrefs::fromDoc(const std::optional<firestore::Map>& document)
{
    MessagingPrefs prefs = stored(document);
    const bool storedList = prefs.channels != defaultMessageChannels();
    // A list equal to the defaults already contains the three channels, so there is nothing to
    // add.
    if (!storedList) {
        return prefs;
    }
    for (const MessageChannel& fallback : defaultMessageChannels()) {
        const bool present = std::any_of(prefs.channels.begin(), prefs.channels.end(),
                                         [&](const MessageChannel& channel) { return channel.type == fallback.type; });
        if (!present) {
            // Added channels are disabled, so completing the list switches nothing on. A stored
            // list of SMS alone gains viber with order 1 and whatsapp with order 2.
            prefs.channels.push_back({fallback.type, false, static_cast<int>(prefs.channels.size())});
        }
    }
    return prefs;
}

std::vector<MessageChannel> MessagingPrefs::enabledInOrder() const
{
    std::vector<MessageChannel> enabled;
    // Priority follows the list sequence, which copy_if preserves; the order field is not
    // consulted.
    std::copy_if(channels.begin(), channels.end(), std::back_inserter(enabled),
                 [](const MessageChannel& channel) { return channel.enabled; });
    return enabled;
}

firestore::Array MessagingPrefs::entries() const
{
    firestore::Array result;
    for (const MessageChannel& channel : channels) {
        result.push_back(firestore::Value(channel.toJson()));
    }
    for (const firestore::Value& entry : kept) {
        result.push_back(entry);
    }
    return result;
}

} // namespace merovin
