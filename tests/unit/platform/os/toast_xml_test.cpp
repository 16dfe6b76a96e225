/*
 * Builds toast XML from notification requests and reads it back with an XML parser. The checks
 * therefore compare texts and attributes after unescaping and do not depend on how the markup
 * spells them. The parsed texts, buttons and the presence of the actions element are then held
 * against the request they came from.
 */
#include "platform/os/toast_xml.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace merovin {
namespace {

struct ParsedToast {
    QStringList texts;
    QList<QXmlStreamAttributes> actions;
    // Kept apart from the list, because an actions element without buttons would leave the list
    // just as empty.
    bool hasActionsElement = false;
};

ParsedToast parse(const QString& xml)
{
    ParsedToast parsed;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        if (reader.name() == QLatin1String("text")) {
            // By default readElementText raises an error on a child element, so an unescaped "<b>"
            // in a title would surface as a parse error.
            parsed.texts.append(reader.readElementText());
        } else if (reader.name() == QLatin1String("actions")) {
            parsed.hasActionsElement = true;
        } else if (reader.name() == QLatin1String("action")) {
            parsed.actions.append(reader.attributes());
        }
    }
    // atEnd() is also true after an error, so malformed XML ends the loop early and is reported
    // here.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.toStdString();
    return parsed;
}

TEST(ToastXml, CarriesTitleBodyAndForegroundButtonsWithTextsEscaped)
{
    struct Case {
        QString title;
        QString body;
        std::vector<NotificationAction> actions;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Merovin is still running"),
         QStringLiteral("The app is minimized to system tray. Click the icon to restore."),
         {{QStringLiteral("Don't show again"), QStringLiteral("dont_show_again")}}},
        {QStringLiteral("<b>A & B</b>"), QStringLiteral("\"quoted\" 'single' </text><text>x"), {}},
        {QStringLiteral("Zoë ✓"), QString(), {{QStringLiteral("\"><action"), QStringLiteral("a&b<c>")}}},
    };
    for (const Case& c : cases) {
        NotificationRequest request;
        request.title = c.title;
        request.body = c.body;
        request.actions = c.actions;
        const ParsedToast parsed = parse(toastXml(request));
        // An empty body still needs its own text element. An unescaped "</text><text>x" would give
        // three texts instead of two.
        EXPECT_EQ(parsed.texts, QStringList({c.title, c.body}));
        EXPECT_EQ(parsed.hasActionsElement, !c.actions.empty());
        // Must stop the test on a mismatch, since the loop below indexes the parsed list by the
        // request's count.
        ASSERT_EQ(parsed.actions.size(), qsizetype(c.actions.size()));
        for (size_t i = 0; i < c.actions.size(); ++i) {
            const QXmlStreamAttributes& attributes = parsed.actions[qsizetype(i)];
            EXPECT_EQ(attributes.value(QLatin1String("content")).toString(), c.actions[i].label);
            EXPECT_EQ(attributes.value(QLatin1String("arguments")).toString(), c.actions[i].argument);
            EXPECT_EQ(attributes.value(QLatin1String("activationType")).toString(), QStringLiteral("foreground"));
        }
    }
}

} // namespace
} // namespace merovin
