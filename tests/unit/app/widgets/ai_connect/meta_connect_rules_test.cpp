/*
 * Checks the rules that turn the state of a Meta connection into row texts, a button label, an
 * action and a control, and the email that reports AI content. The connection tests build states
 * with connection() and run them through the rules without any widget. The mail tests compare the
 * encoded link byte for byte, then make the launcher refuse and look for the log line that tells
 * of it.
 */
#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/screens/template_designer/ai/ai_report_mail.h"
#include "app/widgets/ai_connect/meta_connect_rules.h"
#include "platform/os/fakes/fake_url_launcher.h"

#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using namespace meta_connect;

// Built on the first call and kept until the process ends, so the returned reference stays valid
// in every test.
const AppLocalizations& english()
{
    static const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    return *texts;
}

// The result is configured even when it is not connected; a test of the unconfigured state has to
// clear that flag itself.
MetaConnection connection(bool connected, bool expired, bool needsSelection, int pages = 0)
{
    MetaConnection made;
    made.configured = true;
    made.connected = connected;
    made.expired = expired;
    made.needsSelection = needsSelection;
    for (int i = 0; i < pages; ++i) {
        made.pages.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("Page"), std::nullopt, std::nullopt});
    }
    return made;
}

TEST(MetaConnectRules, RowTextsAndActionFollowTheFirstStateThatApplies)
{
    struct Case {
        const char* name;
        MetaConnection connection;
        bool canChoose;
        QString subtitle;
        QString label;
        RowAction action;
    };
    MetaConnection named = connection(true, false, false);
    named.accountName = QStringLiteral("Kava");
    MetaConnection handle = named;
    handle.username = QStringLiteral("kava.bar");
    // Order of precedence is what these rows pin. Expiry beats a pending page choice, so the first
    // row says "Reconnect" despite its three pages, and a username beats the account name, since
    // handle carries both. Where canChoose is false the label still reads "Choose a Page", but the
    // action becomes connect.
    const QList<Case> cases = {
        {"expired and needing a page", connection(true, true, true, 3), true, "Connection expired", "Reconnect",
         RowAction::connect},
        {"three pages", connection(true, false, true, 3), true, "3 Pages available", "Choose a Page",
         RowAction::choosePage},
        {"one page", connection(true, false, true, 1), true, "1 Page available", "Choose a Page",
         RowAction::choosePage},
        {"a page but no page choice", connection(true, false, true, 2), false, "2 Pages available", "Choose a Page",
         RowAction::connect},
        {"username", handle, true, "@kava.bar", "Design from this", RowAction::use},
        {"name", named, true, "Kava", "Design from this", RowAction::use},
        {"neither", connection(true, false, false), true, "Connected", "Design from this", RowAction::use},
        {"never connected", connection(false, false, false), true, "Read your profile, photo and bio", "Connect",
         RowAction::connect},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(subtitle(english(), c.connection, false), c.subtitle) << c.name;
        EXPECT_EQ(actionLabel(english(), c.connection), c.label) << c.name;
        EXPECT_EQ(action(c.connection, false, c.canChoose), c.action) << c.name;
        // A true second argument switches the action off in whatever state the connection is.
        EXPECT_EQ(action(c.connection, true, c.canChoose), RowAction::none) << c.name;
    }
    // The designer shows an empty name as it is.
    EXPECT_EQ(subtitle(english(), connection(true, false, false), true), QString());
}

TEST(MetaConnectRules, ControlsAndInitials)
{
    EXPECT_EQ(controlFor(std::nullopt), Control::none);
    MetaConnection unconfigured = connection(true, false, false);
    unconfigured.configured = false;
    EXPECT_EQ(controlFor(unconfigured), Control::none);
    EXPECT_EQ(controlFor(connection(false, false, false)), Control::connectButton);
    // An expired connection keeps its row even with connected false, which leaves a place for the
    // reconnect action.
    EXPECT_EQ(controlFor(connection(false, true, false)), Control::connectionRow);
    EXPECT_EQ(initialOf(QStringLiteral("@kava")), QStringLiteral("K"));
    EXPECT_EQ(initialOf(QString()), QStringLiteral("?"));
    EXPECT_EQ(initialOf(QStringLiteral("@")), QStringLiteral("?"));
    // A whole user-perceived character: a letter with its combining mark, a flag.
    EXPECT_EQ(initialOf(QStringLiteral(u"e\u0301clair")), QStringLiteral(u"E\u0301"));
    // The flag is two code points and four UTF-16 units, so taking the first QChar would return
    // half a surrogate pair.
    EXPECT_EQ(initialOf(QStringLiteral(u"\U0001F1ED\U0001F1F7 bar")), QStringLiteral(u"\U0001F1ED\U0001F1F7"));
}

TEST(AiReportMail, EncodesSubjectAndBodyAsUriComponents)
{
    // A fixed offset of 3600 seconds makes the text end in +01:00 whatever zone the machine is in.
    const QDateTime time(QDate(2026, 3, 1), QTime(9, 30), QTimeZone(3600));
    // toEncoded() keeps the percent escapes, while toString() would decode some of them, such as
    // the spaces, and hide an encoding mistake.
    const QString mail = QString::fromUtf8(aiReportMailto(english(), QStringLiteral("2.4.0"), time).toEncoded());
    EXPECT_EQ(mail, QStringLiteral("mailto:") + aiReportAddress() +
                        QStringLiteral(
                            "?subject=AI%20content%20report%20%E2%80%93%20Merovin%20for%20Windows"
                            "&body=Describe%20what%20was%20wrong%20with%20the%20generated%20design%3A"
                            "%0A%0A%0AApp%20version%3A%202.4.0%0ATime%3A%202026-03-01T09%3A30%3A00.000%2B01%3A00"));
}

// A message handler is a plain function pointer, so the lambda below cannot capture a local list
// and collects its lines here instead.
QStringList& aiLines()
{
    static QStringList lines;
    return lines;
}

TEST(AiReportMail, AMailNoAppOpensIsSaidInTheMainLogUnderTheAiTag)
{
    FakeUrlLauncher launcher;
    launcher.opens = false;
    aiLines().clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& where, const QString& message) {
            if (QLatin1String(where.category) == QLatin1String("merovin.ai")) {
                aiLines() << mainLogMessage(where.category, message);
            }
        });
    openAiReportMail(english(), launcher, QDateTime::currentDateTime());
    // The handler is process-wide, so the old one goes back before the checks: a failing ASSERT
    // returns at once and would skip a later restore.
    qInstallMessageHandler(previous);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(aiLines(), QStringList{QStringLiteral("[AI] No app opened the AI content report email")});
}

} // namespace
} // namespace merovin
