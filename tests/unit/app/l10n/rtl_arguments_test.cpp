#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations.h"

#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// Whether `argument`, found in `text`, reads left to right on screen as the text widget lays the line out in
// a right-to-left paragraph: each character's place lies right of the one before (the first boundary, shared
// with the text around it, is left out).
bool readsInOrder(const QString& text, const QString& argument, const QFont& font, bool fromFirstCharacter = false)
{
    const qsizetype start = text.indexOf(argument);
    if (start < 0) {
        return false;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    for (qsizetype i = start + (fromFirstCharacter ? 1 : 2); i < start + argument.size(); ++i) {
        if (!(line.cursorToX(int(i)) > line.cursorToX(int(i - 1)))) {
            return false;
        }
    }
    return true;
}

// Phone numbers, company names ending in a dot and invoice numbers keep their order inside right-to-left
// texts, and stay as they are in left-to-right ones.
TEST(RightToLeftArguments, InsertedArgumentsKeepTheirOwnOrder)
{
    const MerovinText widget(QString(), QFont(), Qt::white);
    const struct {
        const char* name;
        std::function<QString(const AppLocalizations&)> text;
        QString argument;
    } cases[] = {
        {"phone", [](const AppLocalizations& t) { return t.testPhoneCodeSent(QStringLiteral("+385 91 234 5678")); },
         QStringLiteral("+385 91 234 5678")},
        {"company",
         [](const AppLocalizations& t) {
             return t.stripePriceResyncedBody(QStringLiteral("Demo Pool d.o.o."), "Live");
         },
         QStringLiteral("Demo Pool d.o.o.")},
        {"invoices",
         [](const AppLocalizations& t) { return t.invoicesMergedWithoutPdf(QStringLiteral("1/CAFE1/1, 3/GYM1/1")); },
         QStringLiteral("1/CAFE1/1, 3/GYM1/1")},
    };
    for (const char* locale : {"ar", "he", "ur"}) {
        const auto texts = lookupAppLocalizations(AppLocale(QString::fromLatin1(locale)));
        for (const auto& c : cases) {
            const QString shown = c.text(*texts);
            EXPECT_TRUE(shown.contains(QChar(0x2068) + c.argument + QChar(0x2069))) << locale << " " << c.name;
            EXPECT_TRUE(readsInOrder(shown, c.argument, widget.font())) << locale << " " << c.name;
        }
    }
    const auto english = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    EXPECT_EQ(english->testPhoneCodeSent(QStringLiteral("+385 91 234 5678")),
              QStringLiteral("We texted a code to +385 91 234 5678"));
}

// File extensions and a web address hint written in a right-to-left text keep their order, the dot at the front
// and the ellipsis at the end.
TEST(RightToLeftArguments, FileExtensionsAndWebAddressHintsKeepTheirOrder)
{
    const MerovinText widget(QString(), QFont(), Qt::white);
    for (const char* locale : {"ar", "he", "ur"}) {
        const auto texts = lookupAppLocalizations(AppLocale(QString::fromLatin1(locale)));
        EXPECT_TRUE(readsInOrder(texts->certificateFile(), QStringLiteral(".p12/.pfx"), widget.font(), true)) << locale;
        EXPECT_TRUE(readsInOrder(texts->uploadCertificateDescription(), QStringLiteral(".p12"), widget.font(), true))
            << locale;
        EXPECT_TRUE(readsInOrder(texts->enrollProgramUrlHint(), QStringLiteral("https://…"), widget.font(), true))
            << locale;
    }
}

} // namespace
} // namespace merovin
