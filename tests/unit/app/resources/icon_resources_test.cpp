/*
 * Checks that the icons named in the program's sources exist in the compiled resources. One test
 * compares the .qrc files under app with a list kept here. The other registers the resources,
 * scans the .cpp and .h files for MerovinIcon calls, collects the literals in their arguments and
 * looks each one up as an .svg under :/icons/. The scan works on source text, so a name put
 * together at run time is not covered.
 */
#include "tests/support/test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Every resource file of the program, so that the icons are looked up in what is compiled.
static void initProgramResources()
{
    // Q_INIT_RESOURCE declares an external function, so it can't be used inside a namespace; that
    // is why this function stands outside merovin::test. The explicit calls register the resources
    // even where they are linked in from a static library.
    Q_INIT_RESOURCE(account_icons);
    Q_INIT_RESOURCE(activity_icons);
    Q_INIT_RESOURCE(analytics_icons);
    Q_INIT_RESOURCE(camera_icons);
    Q_INIT_RESOURCE(campaign_icons);
    Q_INIT_RESOURCE(compact_member_icons);
    Q_INIT_RESOURCE(companies_icons);
    Q_INIT_RESOURCE(designer_icons);
    Q_INIT_RESOURCE(doors_icons);
    Q_INIT_RESOURCE(enroll_icons);
    Q_INIT_RESOURCE(fonts);
    Q_INIT_RESOURCE(invoices_icons);
    Q_INIT_RESOURCE(locations_icons);
    Q_INIT_RESOURCE(login_images);
    Q_INIT_RESOURCE(loyalty_icons);
    Q_INIT_RESOURCE(member_details_icons);
    Q_INIT_RESOURCE(membership_plan_icons);
    Q_INIT_RESOURCE(reader_icons);
    Q_INIT_RESOURCE(scan_icons);
    Q_INIT_RESOURCE(settings_icons);
    Q_INIT_RESOURCE(shell_icons);
    Q_INIT_RESOURCE(staff_icons);
    Q_INIT_RESOURCE(team_icons);
    Q_INIT_RESOURCE(templates_icons);
    Q_INIT_RESOURCE(wizard_ai_icons);
    Q_INIT_RESOURCE(wizard_icons);
}

namespace merovin::test {
namespace {

// Keep this equal to the calls in initProgramResources(): the first test compares the .qrc names
// with this list, not with the calls themselves.
const QStringList kInitialised{
    "account_icons",         "activity_icons",       "analytics_icons", "camera_icons",
    "campaign_icons",        "compact_member_icons", "companies_icons", "designer_icons",
    "doors_icons",           "enroll_icons",         "fonts",           "invoices_icons",
    "locations_icons",       "login_images",         "loyalty_icons",   "member_details_icons",
    "membership_plan_icons", "reader_icons",         "scan_icons",      "settings_icons",
    "shell_icons",           "staff_icons",          "team_icons",      "templates_icons",
    "wizard_ai_icons",       "wizard_icons"};

QStringList appFiles(const QStringList& patterns)
{
    QStringList files;
    // Searches the subdirectories too. The iterator promises no particular order, so callers must
    // not rely on one.
    QDirIterator it(sourceDirectory() + QStringLiteral("/app"), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    return files;
}

// The argument text of the call whose opening parenthesis is at `open`.
QString argumentAt(const QString& text, qsizetype open)
{
    // Counts nested parentheses so that inner calls stay in the argument: for "(a(b), c)" the
    // depth runs 1, 2, 1, 0 and the result is "a(b), c".
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')' && --depth == 0) {
            return text.mid(open + 1, i - open - 1);
        }
    }
    // The parenthesis is never closed; the empty result holds no literals, so the caller finds no
    // names in it.
    return {};
}

// "style/name" of every icon named by a literal in a MerovinIcon call, with the files naming it; a literal
// compared against (`x == "a" ? "b" : "c"`) is no icon name.
QHash<QString, QStringList> namedIcons()
{
    // The match ends with the opening parenthesis, so capturedEnd() - 1 below is the index that
    // argumentAt() starts from.
    static const QRegularExpression call(QStringLiteral(R"(MerovinIcon::(outlined|filled|rounded)\()"));
    // The first group catches a == or != in front of the literal, the second the name itself. Only
    // lower-case letters, digits and underscores count as a name, so other strings in the argument
    // don't match.
    static const QRegularExpression literal(
        QStringLiteral(R"(((?:==|!=)\s*)?(?:QStringLiteral\(|QLatin1String\(|u)?"([a-z0-9_]+)\")"));
    QHash<QString, QStringList> icons;
    for (const QString& path : appFiles({QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto calls = call.globalMatch(text); calls.hasNext();) {
            const QRegularExpressionMatch found = calls.next();
            // The call is named rounded, but its icons are looked up in the folder "round"; the
            // other two styles use their own names.
            const QString style =
                found.captured(1) == QLatin1String("rounded") ? QStringLiteral("round") : found.captured(1);
            const QString argument = argumentAt(text, found.capturedEnd() - 1);
            for (auto names = literal.globalMatch(argument); names.hasNext();) {
                const QRegularExpressionMatch name = names.next();
                if (name.captured(1).isEmpty()) {
                    // operator[] creates the list on first use. A file that names an icon twice is
                    // listed twice, which only affects the failure message.
                    icons[style + u'/' + name.captured(2)] << QDir(sourceDirectory()).relativeFilePath(path);
                }
            }
        }
    }
    return icons;
}

TEST(IconResources, EveryResourceFileOfTheProgramIsLookedIn)
{
    for (const QString& path : appFiles({QStringLiteral("*.qrc")})) {
        // Strips the .qrc suffix, so "staff_icons.qrc" is looked up as "staff_icons".
        const QString name = QFileInfo(path).completeBaseName();
        EXPECT_TRUE(kInitialised.contains(name)) << "initialise " << name.toStdString() << " in this test";
    }
}

TEST(IconResources, EveryIconTheProgramNamesIsInTheCompiledResources)
{
    // Must come before the lookups below, since paths under ":/" resolve only for registered
    // resources.
    initProgramResources();
    const QHash<QString, QStringList> icons = namedIcons();
    // These checks guard the scan itself: if the patterns stopped matching, the map would be empty
    // and the loop below would pass without testing a single icon.
    ASSERT_GT(icons.size(), 100) << "the scan found the program's icon names";
    ASSERT_TRUE(icons.contains(QStringLiteral("outlined/visibility_off"))) << "names inside a ?: are found";
    EXPECT_FALSE(icons.contains(QStringLiteral("outlined/instagram"))) << "a compared literal is no icon";
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/") + it.key() + QStringLiteral(".svg")))
            << it.key().toStdString() << " named in " << it.value().join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
} // namespace merovin::test
