/*
 * Checks the rules behind the terminal screens: the state of a door's link, the validation of a
 * terminal form, and the registry's summary texts. The rules take the current time, the live
 * controller status and the localized texts as arguments, so each case is a plain row of input and
 * expected result. A live status and a stored record can both tell when a controller was last
 * seen, and many cases settle which of them counts.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/door_link.h"
#include "app/models/terminal_draft.h"
#include "app/models/terminal_registry_rules.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Handed to the rule as the current time, so the ages in the cases are exact.
constexpr qint64 kNow = 1'700'000'000'000;

// lastSeen is the time kept in the stored record, separate from the one in a live
// ControllerStatus. Every terminal made here has the same id and serial, so a test that needs two
// must change the id.
Terminal terminalOf(TerminalKind kind, std::optional<qint64> lastSeen = std::nullopt)
{
    Terminal terminal;
    terminal.id = QStringLiteral("t1");
    terminal.kind = kind;
    terminal.serialNumber = QStringLiteral("ZK-1");
    terminal.lastSeenAt = lastSeen;
    return terminal;
}

ControllerStatus statusOf(bool online, std::optional<qint64> seen)
{
    return ControllerStatus{online, seen, std::nullopt, std::nullopt};
}

TEST(DoorLinks, FollowTheLiveStatusThenTheRecord)
{
    struct Case {
        const char* name;
        Terminal terminal;
        std::optional<ControllerStatus> status;
        // Empty means that there is no link to speak of, which is not the same as disconnected.
        std::optional<DoorLink> link;
    };
    // A live status comes before the record, and while it says online its age is ignored: seen an
    // hour ago is still connected. When it says offline, 30 s is lagging, and 660 s or never is
    // disconnected. Without a status the age of the record decides, 40 s being connected and 300 s
    // lagging. A vtap reader has no link even with an online status.
    const Case cases[] = {
        {"online, seen long ago", terminalOf(TerminalKind::zkteco), statusOf(true, kNow - 3'600'000),
         DoorLink::connected},
        {"offline, seen 30 s ago", terminalOf(TerminalKind::zkteco), statusOf(false, kNow - 30'000), DoorLink::lagging},
        {"offline, seen 11 min ago", terminalOf(TerminalKind::zkteco), statusOf(false, kNow - 660'000),
         DoorLink::disconnected},
        {"offline, never seen", terminalOf(TerminalKind::zkteco), statusOf(false, std::nullopt),
         DoorLink::disconnected},
        {"record seen 40 s ago", terminalOf(TerminalKind::zkteco, kNow - 40'000), std::nullopt, DoorLink::connected},
        {"record seen 5 min ago", terminalOf(TerminalKind::zkteco, kNow - 300'000), std::nullopt, DoorLink::lagging},
        {"never seen", terminalOf(TerminalKind::zkteco), std::nullopt, std::nullopt},
        {"a reader", terminalOf(TerminalKind::vtap, kNow), statusOf(true, kNow), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doorLinkOf(c.terminal, c.status, kNow), c.link);
    }
}

TEST(TerminalDrafts, CheckFieldsInOrder)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const auto input = [](TerminalKind kind, QString door, QString label = QStringLiteral("Gate"),
                          std::optional<QString> location = QStringLiteral("loc")) {
        // The spaces around the serial show in each accepted draft that it is stored trimmed, as
        // "ZK-1".
        return TerminalDraftInput{kind, QStringLiteral("  ZK-1 "), std::move(label), std::move(door),
                                  std::move(location)};
    };
    struct Case {
        const char* name;
        TerminalDraftInput input;
        // Holds either the accepted draft or the one field that was refused, with the text to show
        // for it.
        std::variant<TerminalDraft, TerminalDraftError> result;
    };
    const QString vtapHint = texts->terminalKindVtapHint();
    // A zkteco door runs from 1 to 16, so 0 and 17 are refused and 16 passes. Text that is not a
    // number is taken as door 1, not as an error. A vtap reader is refused with door 5 and gets
    // its own hint instead of the door text.
    const Case cases[] = {
        {"door 0", input(TerminalKind::zkteco, "0"), TerminalDraftError{TerminalField::door, texts->door()}},
        {"door 16", input(TerminalKind::zkteco, "16"), TerminalDraft{TerminalKind::zkteco, "ZK-1", "Gate", "loc", 16}},
        {"door 17", input(TerminalKind::zkteco, "17"), TerminalDraftError{TerminalField::door, texts->door()}},
        {"a text door", input(TerminalKind::zkteco, "two"),
         TerminalDraft{TerminalKind::zkteco, "ZK-1", "Gate", "loc", 1}},
        {"a reader after door 5", input(TerminalKind::vtap, "5"), TerminalDraftError{TerminalField::door, vtapHint}},
        {"a reader", input(TerminalKind::vtap, "1"), TerminalDraft{TerminalKind::vtap, "ZK-1", "Gate", "loc", 1}},
        {"a blank label", input(TerminalKind::zkteco, "1", "   "),
         TerminalDraftError{TerminalField::label, texts->name()}},
        {"no location", input(TerminalKind::zkteco, "1", "Gate", std::nullopt),
         TerminalDraftError{TerminalField::location, texts->location()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(submitTerminalDraft(c.input, *texts), c.result);
    }
    // The helper fixes the serial, so a blank one has to be set afterwards.
    TerminalDraftInput blankSerial = input(TerminalKind::vtap, "1");
    blankSerial.serial = QStringLiteral(" ");
    // The expected error is wrapped by hand because a variant compares only with a variant of the
    // same type.
    EXPECT_EQ(submitTerminalDraft(blankSerial, *texts),
              (std::variant<TerminalDraft, TerminalDraftError>(
                  TerminalDraftError{TerminalField::serial, texts->terminalSerial()})));
}

TEST(TerminalRegistry, ReaderSummaries)
{
    Terminal withReaders = terminalOf(TerminalKind::zkteco);
    withReaders.readers = {TerminalReader{1, QStringLiteral("in"), QStringLiteral("KR600")},
                           TerminalReader{2, std::nullopt, std::nullopt}};
    // A reader with a model shows it with its direction, "KR600 (in)"; one with neither is shown
    // by its number, "#2".
    EXPECT_EQ(readerSummary(withReaders, std::nullopt, "in", "out"), QStringLiteral("KR600 (in) · #2"));
    const Terminal bare = terminalOf(TerminalKind::zkteco);
    // With no readers on record, the count from the live status is used. A count of 0 gives no
    // summary at all, not "0 ×".
    EXPECT_EQ(readerSummary(bare, ControllerStatus{true, std::nullopt, std::nullopt, 4}, "in", "out"),
              QStringLiteral("4 × ⌁"));
    EXPECT_EQ(readerSummary(bare, ControllerStatus{true, std::nullopt, std::nullopt, 0}, "in", "out"), std::nullopt);
    // With no status to name a model, a general name stands in for it.
    EXPECT_EQ(controllerModel(bare, std::nullopt), QStringLiteral("ZKTeco"));
}

TEST(TerminalRegistry, DoorsOfOneControllerAtTwoLocationsSpanThem)
{
    Terminal front = terminalOf(TerminalKind::zkteco);
    front.locationId = QStringLiteral("a");
    // The copy keeps the serial ZK-1, which makes both records doors of one controller; only the
    // id and the door number differ until the location is changed.
    Terminal back = front;
    back.id = QStringLiteral("t2");
    back.doorNumber = 2;
    EXPECT_FALSE(spansLocations(front, {front, back}));
    back.locationId = QStringLiteral("b");
    // The answer is the same from either door, so it does not matter which record of the
    // controller is asked about.
    EXPECT_TRUE(spansLocations(front, {front, back}));
    EXPECT_TRUE(spansLocations(back, {front, back}));
}

} // namespace
