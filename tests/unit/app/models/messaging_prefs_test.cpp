/*
 * Checks how channel preferences are read and saved, and how message prices are parsed and shown.
 * stored() gives the channels the document really holds, while fromDoc() also adds the missing
 * ones, switched off. entries() turns the channels back into the stored form and keeps entries it
 * does not know. The price tests go from a response body to a rate map in cents and from there to
 * a localized text, with an empty optional where no price can be given.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/message_channel_texts.h"
#include "app/models/messaging_prefs.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using firestore::Array;
using firestore::Map;
using firestore::Value;
using T = MessageChannelType;

// Takes the map by value and moves it, so callers can pass temporaries without an extra copy.
Map withPreferences(Map preferences)
{
    return Map{{"messagingPreferences", std::move(preferences)}};
}

Map withChannels(Array channels)
{
    return withPreferences(Map{{"channels", std::move(channels)}});
}

TEST(MessagingPrefs, ReadsEveryStoredFormAndFillsTheMissingChannels)
{
    // Used when there is no usable preference map or channel list: all three channels on, in this
    // order. A list that names at least one known channel gets its missing ones switched off
    // instead.
    const std::vector<MessageChannel> defaults = {{T::viber, true, 0}, {T::sms, true, 1}, {T::whatsapp, true, 2}};
    struct Case {
        const char* what;
        std::optional<Map> document;
        std::vector<MessageChannel> stored;
        std::vector<MessageChannel> filled;
    };
    // A channel's order is its index in the stored array, whatever order field it carries: the
    // Viber entry with order 5 gets 0. Skipped entries still use up an index, so VIBER after a
    // non-map gets 1. A missing channel takes the length of the list so far, which is why SMS then
    // gets 1 as well and WhatsApp 2. Ids match in any letter case, and an absent enabled means on.
    const Case cases[] = {
        {"no document", std::nullopt, defaults, defaults},
        {"nothing stored", Map{}, defaults, defaults},
        {"preferences not a map", Map{{"messagingPreferences", "x"}}, defaults, defaults},
        {"an empty array", withChannels({}), defaults, defaults},
        {"only SMS",
         withChannels({Map{{"enabled", true}, {"id", "SMS"}}}),
         {{T::sms, true, 0}},
         {{T::sms, true, 0}, {T::viber, false, 1}, {T::whatsapp, false, 2}}},
        {"an unknown id is no channel",
         withChannels({Map{{"enabled", true}, {"id", "EMAIL"}}, Map{{"id", "whatsapp"}}}),
         {{T::whatsapp, true, 1}},
         {{T::whatsapp, true, 1}, {T::viber, false, 1}, {T::sms, false, 2}}},
        {"older form, off, order 5",
         withChannels({Map{{"type", "Viber"}, {"enabled", false}, {"order", 5}}}),
         {{T::viber, false, 0}},
         {{T::viber, false, 0}, {T::sms, false, 1}, {T::whatsapp, false, 2}}},
        {"a non-map at 0 still counts for positions",
         withChannels({Value("sms"), Map{{"id", "VIBER"}}}),
         {{T::viber, true, 1}},
         {{T::viber, true, 1}, {T::sms, false, 1}, {T::whatsapp, false, 2}}},
        {"a mistyped enabled is no channel",
         withChannels({Map{{"id", "SMS"}, {"enabled", "yes"}}, Map{{"id", "VIBER"}, {"enabled", false}}}),
         {{T::viber, false, 1}},
         {{T::viber, false, 1}, {T::sms, false, 1}, {T::whatsapp, false, 2}}},
        {"duplicates stay",
         withChannels({Map{{"id", "SMS"}}, Map{{"id", "sms"}, {"enabled", false}}}),
         {{T::sms, true, 0}, {T::sms, false, 1}},
         {{T::sms, true, 0}, {T::sms, false, 1}, {T::viber, false, 2}, {T::whatsapp, false, 3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessagingPrefs::stored(c.document).channels, c.stored) << c.what;
        EXPECT_EQ(MessagingPrefs::fromDoc(c.document).channels, c.filled) << c.what;
    }
    // fromDoc has added Viber and WhatsApp as switched off, and enabledInOrder drops them again.
    EXPECT_EQ(MessagingPrefs::fromDoc(withChannels({Map{{"enabled", true}, {"id", "SMS"}}})).enabledInOrder(),
              (std::vector<MessageChannel>{{T::sms, true, 0}}));
}

TEST(MessagingPrefs, CascadeIsOffOnlyWhenStoredAsFalse)
{
    // Null, the text "false" and the number 0 all leave the cascade on; only the boolean turns it
    // off.
    const std::pair<Value, bool> cases[] = {
        {Value(false), false}, {Value(true), true}, {Value(nullptr), true}, {Value("false"), true}, {Value(0), true}};
    for (const auto& [stored, cascade] : cases) {
        EXPECT_EQ(MessagingPrefs::fromDoc(withPreferences(Map{{"cascade", stored}})).cascade, cascade);
    }
    EXPECT_TRUE(MessagingPrefs::fromDoc(Map{}).cascade);
}

TEST(MessagingPrefs, SavedEntriesHoldOnlyEnabledAndIdAndKeepUnknownOnesUnchanged)
{
    const Map email{{"enabled", true}, {"id", "EMAIL"}, {"extra", 1}};
    MessagingPrefs prefs = MessagingPrefs::stored(
        withChannels({Map{{"type", "viber"}, {"enabled", true}, {"order", 4}}, Value(email), Map{{"id", "SMS"}}}));
    // The unknown EMAIL entry is not in channels, so indexes 0 and 1 are Viber and SMS although
    // they were stored at 0 and 2.
    std::swap(prefs.channels[0], prefs.channels[1]);
    prefs.channels[1] = prefs.channels[1].copyWith(false);
    // The known channels come first in their new order, reduced to enabled and id, so type and
    // order are gone. The unknown entry follows at the end with its extra field intact.
    EXPECT_EQ(prefs.entries(),
              (Array{Map{{"enabled", true}, {"id", "SMS"}}, Map{{"enabled", false}, {"id", "VIBER"}}, Value(email)}));
}

TEST(MessageChannelPrice, FormatsCentsInTheLocaleAndNamesTheUnit)
{
    // Rates are in cents, so 6.0 is shown as 0.06 euro. WHATSAPP is left out on purpose: a channel
    // without a rate has no price text.
    const MessagingRates rates{{"SMS", 6.0}, {"VIBER", 3.0}};
    const auto en = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const auto de = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    EXPECT_EQ(messageChannelPrice(*en, {T::sms, true, 0}, rates), QStringLiteral("€0.06 per 160 characters"));
    EXPECT_EQ(messageChannelPrice(*en, {T::viber, true, 0}, rates), QStringLiteral("€0.03 per message"));
    // German puts the sign after the amount with a no-break space between them. Only the start is
    // compared, which leaves the translated unit text free to change.
    EXPECT_TRUE(messageChannelPrice(*de, {T::sms, true, 0}, rates)->startsWith(QStringLiteral("0,06\u00A0€")));
    EXPECT_EQ(messageChannelPrice(*en, {T::whatsapp, true, 0}, rates), std::nullopt);
    EXPECT_EQ(messageChannelPrice(*en, {T::sms, true, 0}, std::nullopt), std::nullopt);
}

TEST(MessagingRates, ReadsNumericCentsAndSkipsTheRest)
{
    // The text "4" and the bare 3 are skipped one by one without spoiling the valid entries beside
    // them.
    EXPECT_EQ(messagingRatesFromBody(R"({"channels": {"SMS": {"cents": 6}, "VIBER": {"cents": 2.5},
                                         "WHATSAPP": {"cents": "4"}, "FAX": 3}, "currency": "EUR"})"),
              (MessagingRates{{"SMS", 6.0}, {"VIBER", 2.5}}));
    // An object whose channels are not a map gives an empty rate map, while a body that is not a
    // JSON object gives no rates at all.
    EXPECT_EQ(messagingRatesFromBody(R"({"channels": []})"), MessagingRates{});
    EXPECT_EQ(messagingRatesFromBody("[]"), std::nullopt);
    EXPECT_EQ(messagingRatesFromBody("<html>"), std::nullopt);
}

} // namespace
} // namespace merovin
