/*
 * Checks who may edit the messaging preferences, how moving a channel reorders the list, and how
 * the edited preferences are merged into a stored account document. The merge check builds its
 * input with the same move function, so its expected ids and flags rest on the default order of
 * viber, sms, whatsapp.
 */
#include "app/screens/settings/message_preferences_rules.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

using T = MessageChannelType;

std::vector<T> typesOf(const std::vector<MessageChannel>& channels)
{
    std::vector<T> types;
    for (const MessageChannel& channel : channels) {
        types.push_back(channel.type);
    }
    return types;
}

TEST(MessagePreferencesRules, OnlyTheAccountOwnerEdits)
{
    // Either flag on its own is enough to refuse editing.
    EXPECT_TRUE(messagingPreferencesEditable(false, false));
    EXPECT_FALSE(messagingPreferencesEditable(true, false));
    EXPECT_FALSE(messagingPreferencesEditable(false, true));
}

TEST(MessagePreferencesRules, AMovedChannelLandsAtItsIndexAfterTheRemovalAndOrdersFollowPositions)
{
    const std::vector<MessageChannel> channels = defaultMessageChannels(); // viber, sms, whatsapp
    struct Case {
        int from;
        int to;
        std::vector<T> expected;
    };
    // The target index counts in the list without the moved channel: 0 to 2 takes viber out,
    // leaving sms and whatsapp, then puts it last. An index outside the list, such as from 3 or to
    // -1, leaves the sequence as it was.
    const std::vector<Case> cases{
        {1, 0, {T::sms, T::viber, T::whatsapp}}, {0, 2, {T::sms, T::whatsapp, T::viber}},
        {2, 1, {T::viber, T::whatsapp, T::sms}}, {1, 1, {T::viber, T::sms, T::whatsapp}},
        {3, 0, {T::viber, T::sms, T::whatsapp}}, {0, -1, {T::viber, T::sms, T::whatsapp}},
    };
    for (const Case& c : cases) {
        const std::vector<MessageChannel> moved = movedChannel(channels, c.from, c.to);
        EXPECT_EQ(typesOf(moved), c.expected) << c.from << " -> " << c.to;
        // The order fields must read 0, 1, 2 after a move and also when the move was refused.
        for (std::size_t i = 0; i < moved.size(); ++i) {
            EXPECT_EQ(moved[i].order, static_cast<int>(i));
        }
    }
}

TEST(MessagePreferencesRules, TheSavedProfileKeepsTheBackEndsOtherKeysAndWritesOnlyIdAndEnabled)
{
    firestore::Map stored;
    stored.set("autoSend", firestore::Value(true));
    stored.set("cascade", firestore::Value(true));
    firestore::Map account;
    account.set("messagingPreferences", firestore::Value(stored));
    MessagingPrefs prefs;
    // Moving index 1 to 0 gives sms, viber, whatsapp, so the channel switched off at index 2 is
    // whatsapp.
    prefs.channels = movedChannel(defaultMessageChannels(), 1, 0);
    prefs.channels[2] = prefs.channels[2].copyWith(false);
    prefs.cascade = false;

    const firestore::Map profile = savedMessagingProfile(account, prefs);
    const firestore::Value* saved = profile.find("messagingPreferences");
    ASSERT_TRUE(saved != nullptr && saved->isMap());
    const firestore::Map& map = saved->asMap();
    ASSERT_NE(map.find("autoSend"), nullptr);
    EXPECT_TRUE(map.find("autoSend")->asBool());
    EXPECT_FALSE(map.find("cascade")->asBool());
    const firestore::Array& entries = map.find("channels")->asArray();
    ASSERT_EQ(entries.size(), 3U);
    // An entry holds just id and enabled. The sequence is carried by the position in the array,
    // which fromDoc reads back with sms in front.
    EXPECT_EQ(entries[0].asMap().size(), 2U);
    EXPECT_EQ(entries[0].asMap().find("id")->asString(), "SMS");
    EXPECT_FALSE(entries[2].asMap().find("enabled")->asBool());
    EXPECT_EQ(MessagingPrefs::fromDoc(profile).channels.front().type, T::sms);

    const firestore::Map fresh = savedMessagingProfile(std::nullopt, prefs);
    EXPECT_EQ(fresh.find("messagingPreferences")->asMap().size(), 2U) << "nothing stored: channels and cascade";
}

} // namespace
