/*
 * Checks the rules of the card reader screens: which cards can be enrolled, how a pass link is
 * built, which messages are shown and how often, the stored preferences, the reader's row and the
 * order of the passes. The rules take records, ids and times as arguments, so no reader or clock
 * is needed; preferences live in an in-memory store. In the pass order tests the templates are
 * first sorted by the saved order, and that working list then decides the slots, the separator and
 * the warning.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/reader/card_enrolment_rule.h"
#include "app/screens/reader/card_reader_settings_rules.h"
#include "app/screens/reader/pass_link.h"
#include "app/screens/reader/reader_messages.h"
#include "app/screens/reader/reader_pass_order_rules.h"
#include "platform/json/document_value.h"
#include "platform/prefs/memory_preferences.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using firestore::Map;
using firestore::Value;

// The type defaults to "generic", so only tests that depend on the type have to name one.
TemplateRecord record(const char* id, const char* name, const char* type = "generic")
{
    TemplateRecord r;
    r.set("id", Value(std::string(id)));
    r.set("name", Value(std::string(name)));
    r.set("type", Value(std::string(type)));
    return r;
}

std::unique_ptr<AppLocalizations> english()
{
    return lookupAppLocalizations(AppLocale(QStringLiteral("en")));
}

TEST(CardEnrolment, OnlyPlainCardsAreAccepted)
{
    struct Case {
        std::optional<QString> walletType;
        QString uid;
        bool phone;
        bool accepted;
    };
    // The accepted UID has seven bytes. The two four-byte ones are refused although the wallet
    // type is "physical" and no phone is involved. A missing wallet type counts as a plain card,
    // and a read flagged as a phone is refused even with a good UID.
    const Case cases[] = {
        {QStringLiteral("physical"), QStringLiteral("04A1B2C3D4E5F6"), false, true},
        {std::nullopt, QStringLiteral("04A1B2C3D4E5F6"), false, true},
        {QStringLiteral("physical"), QStringLiteral("08123456"), false, false},
        {QStringLiteral("physical"), QStringLiteral("01:02:03:04"), false, false},
        {QStringLiteral("physical"), QStringLiteral("04A1B2C3D4E5F6"), true, false},
        {QStringLiteral("apple"), QStringLiteral("04A1B2C3D4E5F6"), false, false},
        {QStringLiteral("google"), QStringLiteral("04A1B2C3D4E5F6"), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isEnrollableCardRead(c.walletType, c.uid, c.phone), c.accepted)
            << c.walletType.value_or("none").toStdString() << " " << c.uid.toStdString();
    }
}

TEST(PassLink, TheVerifiedTemplateDomainWinsThenTheAccountsThenTheDefault)
{
    // Builds a template whose domain settings differ only in the two values the host rule looks
    // at.
    const auto withDomain = [](bool verified, const char* domain) {
        TemplateRecord r = record("t", "T");
        Map config;
        config.set("verified", Value(verified));
        config.set("domain", Value(std::string(domain)));
        r.set("domainConfig", Value(config));
        return std::optional<TemplateRecord>(r);
    };
    const QString fallback = QStringLiteral("pass.example.test");
    EXPECT_EQ(passLinkHost(withDomain(true, "gym.example"), QStringLiteral("acct.example"), fallback),
              QStringLiteral("gym.example"));
    EXPECT_EQ(passLinkHost(withDomain(false, "gym.example"), std::nullopt, fallback), fallback);
    // Being verified is not enough: an empty domain is passed over in favour of the account's. An
    // empty account host is passed over in the same way below, which leaves the default.
    EXPECT_EQ(passLinkHost(withDomain(true, ""), QStringLiteral("acct.example"), fallback),
              QStringLiteral("acct.example"));
    EXPECT_EQ(passLinkHost(std::nullopt, QString(), fallback), fallback);
    EXPECT_EQ(passLinkUrl(QStringLiteral("gym.example"), QStringLiteral("p1")),
              QStringLiteral("https://gym.example/p1"));
}

TEST(ReaderMessages, TheDebounceDropsOnlyTheSameKeyWithinFourSeconds)
{
    ReaderMessageDebounce debounce;
    // The second argument is the time in milliseconds, passed in by the caller. Had the refusal at
    // 2000 restarted the window, the call at 4000 would be refused as well; at exactly 4000 ms
    // after the last one shown it is admitted.
    EXPECT_TRUE(debounce.admit(QStringLiteral("readFailed"), 0));
    EXPECT_FALSE(debounce.admit(QStringLiteral("readFailed"), 2000));
    EXPECT_FALSE(debounce.admit(QStringLiteral("readFailed"), 3999)); // the window counts from the last shown
    EXPECT_TRUE(debounce.admit(QStringLiteral("readFailed"), 4000));
    // Another key in between lets the first show again at once.
    EXPECT_TRUE(debounce.admit(QStringLiteral("holdPhoneStill"), 4100));
    // Only the last key shown is remembered, so this one passes just 200 ms after its previous
    // showing.
    EXPECT_TRUE(debounce.admit(QStringLiteral("readFailed"), 4200));
    EXPECT_TRUE(debounce.admit(QStringLiteral("holdPhoneStill"), 4300));
}

TEST(ReaderMessages, HintsAndNoticesMapToTheirToasts)
{
    const auto t = english();
    // These two hints give no message, so callers have to check for a value before using it.
    EXPECT_FALSE(readerHintMessage(*t, ReaderHint::reconnecting));
    EXPECT_FALSE(readerHintMessage(*t, ReaderHint::recovered));
    const auto parked = readerHintMessage(*t, ReaderHint::cardParked);
    // Stops the test here, because the next lines dereference the result.
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->tone, MerovinToastTone::warning);
    EXPECT_EQ(parked->durationMs, 8000);
    // The read-failed hint and the read-failed notice share a key, so they suppress each other.
    EXPECT_EQ(readerHintMessage(*t, ReaderHint::readFailedTryAgain)->key,
              readerNoticeMessage(*t, ReaderScanNotice::cardReadFailed).key);
    EXPECT_EQ(readerNoticeMessage(*t, ReaderScanNotice::googleReadWithoutPassId).text,
              QStringLiteral("Pass not recognised — it may be from another account"));
}

TEST(CardReaderPreferences, DefaultsAndOddStoredValues)
{
    MemoryPreferences store;
    // An empty store has to load exactly what a default-constructed struct holds, so the two can't
    // drift apart.
    EXPECT_EQ(loadCardReaderPreferences(store), CardReaderPreferences{});
    const CardReaderPreferences defaults;
    EXPECT_TRUE(defaults.showNotifications && defaults.enableInvalidPassBeep);
    EXPECT_EQ(defaults.validPassSound, QStringLiteral("reminder"));
    EXPECT_EQ(defaults.invalidPassSound, QStringLiteral("alarm6"));

    // 45 is not taken over and loads as 30, while 120 further down loads unchanged. An unknown
    // scope text loads as "all". One odd value does not spoil the rest: the other two keys still
    // load as stored.
    store.setNow(QStringLiteral("repeat_tap_window_seconds"), qint64(45));
    store.setNow(QStringLiteral("validationTemplateScope"), QStringLiteral("bogus"));
    store.setNow(QStringLiteral("stackScanDialogs"), true);
    store.setNow(QStringLiteral("invalidPassSound"), QStringLiteral("call3"));
    CardReaderPreferences loaded = loadCardReaderPreferences(store);
    EXPECT_EQ(loaded.repeatTapWindowSeconds, 30);
    EXPECT_EQ(loaded.validationScope, TemplateScope::all);
    EXPECT_TRUE(loaded.stackScanDialogs);
    EXPECT_EQ(loaded.invalidPassSound, QStringLiteral("call3"));
    store.setNow(QStringLiteral("repeat_tap_window_seconds"), qint64(120));
    store.setNow(QStringLiteral("validationTemplateScope"), QStringLiteral("sameType"));
    // The loaded struct is a copy, so later changes to the store show up only after loading again.
    loaded = loadCardReaderPreferences(store);
    EXPECT_EQ(loaded.repeatTapWindowSeconds, 120);
    EXPECT_EQ(loaded.validationScope, TemplateScope::sameType);

    // The size is asserted first because the checks below index up to 24.
    ASSERT_EQ(readerSounds().size(), 25);
    EXPECT_EQ(readerSounds()[0].label, QStringLiteral("No Sound"));
    EXPECT_EQ(readerSounds()[14].label, QStringLiteral("Alarm10"));
    EXPECT_EQ(readerSounds()[24].name, QStringLiteral("call10"));
}

TEST(CardReaderRow, TitleSubtitleToneAndTheCurrentReader)
{
    const auto t = english();
    // The arguments after the texts are whether a reader is connected, its name and the number of
    // readers. The name is trimmed, and an empty one falls back to "Card Reader". When none is
    // connected, the count decides between "Select a reader..." and "Not connected".
    EXPECT_EQ(readerRowView(*t, true, QStringLiteral(" ACR1552 "), 1),
              (ReaderRowView{"ACR1552", "Connected", CardReaderRowLabel::connected, CardReaderDotTone::success, true}));
    EXPECT_EQ(readerRowView(*t, true, QString(), 0).title, QStringLiteral("Card Reader"));
    EXPECT_EQ(readerRowView(*t, false, QStringLiteral("ACR"), 2).subtitle, QStringLiteral("Select a reader..."));
    EXPECT_EQ(readerRowView(*t, false, QString(), 0),
              (ReaderRowView{"Card Reader", "Not connected", CardReaderRowLabel::notConnected, CardReaderDotTone::muted,
                             false}));

    // The entries hold "true" and "false" as text, not as booleans.
    const QList<ReaderEntry> entries = {
        {{"identifier", "a"}, {"connected", "true"}},
        {{"identifier", ""}, {"connected", "false"}},
        {{"identifier", "b"}, {"connected", "true"}},
    };
    // The entry with an empty identifier is not offered, which leaves two of three.
    EXPECT_EQ(offeredReaderEntries(entries).size(), 2);
    // Both a and b are marked as connected, and the later one is taken. When the flag says that no
    // reader is connected, the marks in the entries are ignored.
    EXPECT_EQ(currentReaderIdentifier(entries, true), QStringLiteral("b"));
    EXPECT_EQ(currentReaderIdentifier(entries, false), std::nullopt);
}

TEST(CardReaderRow, TheQuickStampFollowsTheActiveTemplatesTypes)
{
    const TemplateList list = {record("a", "A"), record("b", "B", "loyalty")};
    EXPECT_EQ(activeTemplateTypes({"a"}, list, std::nullopt, std::nullopt), QStringList{"generic"});
    // The unknown id "x" gives an empty type instead of being dropped, so the result keeps one
    // entry for each id.
    EXPECT_EQ(activeTemplateTypes({"a", "b", "x"}, list, std::nullopt, std::nullopt),
              (QStringList{"generic", "loyalty", ""}));
    // The selected template's own record stands in for one missing from the list.
    EXPECT_EQ(activeTemplateTypes({"s"}, list, QStringLiteral("s"), record("s", "S", "loyalty")),
              QStringList{"loyalty"});
    EXPECT_EQ(passOrderSubtitle({"a", "b"}, list), QStringLiteral("Apple Wallet: A, B"));
    EXPECT_EQ(passOrderSubtitle({}, list), std::nullopt);
}

QStringList rowIds(const PassOrderView& view)
{
    // Packs each row into one text so that a whole view fits in a single comparison: "*" for a
    // held slot, "=" for the separator below and "-" for the divider below. "B*=" is row B with a
    // slot and the separator under it.
    QStringList ids;
    for (const PassOrderRow& row : view.rows) {
        ids.append(row.id + (row.holdsSlot ? "*" : "") + (row.separatorBelow ? "=" : "") +
                   (row.dividerBelow ? "-" : ""));
    }
    return ids;
}

TEST(PassOrder, SlotsSeparatorAndWarningFollowTheWorkingOrder)
{
    const auto t = english();
    const TemplateList abc = {record("A", "Alpha"), record("B", "Beta"), record("C", "Gamma")};

    // Saved order C, A with B active: slots B and C, A skipped; no separator.
    const TemplateList working = sortTemplatesByReaderOrder(abc, {"C", "A"});
    // Sorting puts the saved ids first and the rest after them, which gives C, A, B. The active B
    // takes one of the two slots although it stands last, and C gets the other as the first
    // remaining row.
    PassOrderView view = passOrderView(*t, QStringList{"B"}, working);
    EXPECT_EQ(rowIds(view), (QStringList{"C*-", "A-", "B*"}));
    ASSERT_TRUE(view.warning);
    EXPECT_TRUE(view.warning->contains(QStringLiteral("for Alpha can't be read")));
    // This sentence belongs to the warning only when an active template has pushed another one
    // out; the next view, without active ids, must not have it.
    EXPECT_TRUE(view.warning->endsWith(QStringLiteral("Templates selected in the app take the Apple slots first.")));

    // No active ids, list order: A and B hold the slots, the separator sits under B, the warning names C alone.
    view = passOrderView(*t, QStringList(), abc);
    // Here the slots are simply the first two rows, so one line can part the readable templates
    // from the others. Above, a row without a slot stood between two that have one, and no such
    // line was possible.
    EXPECT_EQ(rowIds(view), (QStringList{"A*-", "B*=", "C"}));
    ASSERT_TRUE(view.warning);
    EXPECT_TRUE(view.warning->contains(QStringLiteral("for Gamma can't be read")));
    EXPECT_FALSE(view.warning->contains(QStringLiteral("take the Apple slots first")));

    // Two templates: no warning, no separator; an unreadable selection counts as no active ids.
    view = passOrderView(*t, std::nullopt, {abc[0], abc[1]});
    EXPECT_EQ(rowIds(view), (QStringList{"A*-", "B*"}));
    EXPECT_FALSE(view.warning);
}

TEST(PassOrder, AMovePutsTheRowAtItsIndexInTheResult)
{
    const TemplateList abc = {record("A", "A"), record("B", "B"), record("C", "C")};
    // The target index counts in the list after the row has been taken out: removing A leaves B,
    // C, and inserting at 2 puts A last.
    EXPECT_EQ(passOrderIds(movePassOrderRow(abc, 0, 2)), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(passOrderIds(movePassOrderRow(abc, 2, 0)), (QStringList{"C", "A", "B"}));
    // A target past the end means the last place, whereas a source index outside the list, as in
    // the next check, leaves the order as it is.
    EXPECT_EQ(passOrderIds(movePassOrderRow(abc, 1, 9)), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(passOrderIds(movePassOrderRow(abc, 5, 0)), (QStringList{"A", "B", "C"}));
    // A saved order naming a deleted template passes it over, so the next save drops it.
    EXPECT_EQ(passOrderIds(sortTemplatesByReaderOrder(abc, {"gone", "C"})), (QStringList{"C", "A", "B"}));
}

} // namespace
} // namespace merovin
