/*
 * Runs a table of reader states through cardReaderRowView with English texts and compares the
 * label, dot tone and subtitle of the view it returns.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/settings/settings_rules.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using L = CardReaderRowLabel;
using T = CardReaderDotTone;

TEST(CardReaderRowTest, TheRowShowsTheReadersThreeStates)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const QString warning = QStringLiteral("The reader has only 2 Apple Wallet slots.");
    struct Case {
        bool connected;
        QString name;
        std::optional<QString> warning;
        CardReaderRowView expected;
    };
    // The connection flag decides first: the same name and warning give the warning view when
    // connected and the muted one when not. The name is shown trimmed after the separator, so a
    // blank name leaves plain "Connected" with no trailing dot. A warning takes over the whole
    // subtitle, name included.
    const Case cases[] = {
        {true,
         QStringLiteral("  ACR1552 — Contactless  "),
         std::nullopt,
         {L::connected, T::success, QStringLiteral("Connected · ACR1552 — Contactless")}},
        {true, QStringLiteral("   "), std::nullopt, {L::connected, T::success, QStringLiteral("Connected")}},
        {true, QStringLiteral("ACR1552"), warning, {L::appleSlotsWarning, T::warning, warning}},
        // A warning left over from a pulled reader does not show.
        {false, QStringLiteral("ACR1552"), warning, {L::notConnected, T::muted, QStringLiteral("Not connected")}},
        {false, QString(), std::nullopt, {L::notConnected, T::muted, QStringLiteral("Not connected")}},
    };
    for (const Case& c : cases) {
        const CardReaderRowView view = cardReaderRowView(*texts, c.connected, c.name, c.warning);
        EXPECT_EQ(view.label, c.expected.label) << c.name.toStdString();
        EXPECT_EQ(view.tone, c.expected.tone) << c.name.toStdString();
        EXPECT_EQ(view.subtitle, c.expected.subtitle) << c.name.toStdString();
    }
    // QColor ignores the top byte of a plain integer, so this expects the opaque colour 255, 171,
    // 0.
    EXPECT_EQ(cardReaderDotColor(T::warning), QColor(0xFFFFAB00));
}

} // namespace
} // namespace merovin
