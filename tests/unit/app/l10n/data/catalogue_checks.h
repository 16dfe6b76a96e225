#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/l10n/app_locale.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"

namespace merovin::test {

// A UTF-16 literal as a QString.
inline QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A text as its catalogue writes it: without the isolates that right-to-left texts put around each argument.
inline QString written(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// Every key of `catalogue` reads as the English one exactly when it is in `asEnglish`; a failure names the key.
inline void expectOnlyListedKeysReadAsInEnglish(const AppLocalizations& catalogue,
                                                const std::set<std::string>& asEnglish)
{
    const auto en = lookupAppLocalizations({"en"});
    for (const auto& call : l10n::accessorCalls())
        EXPECT_EQ(written(call.call(catalogue)) == call.call(*en), asEnglish.count(call.key) == 1) << call.key;
}

// One counted message of a catalogue, named in failure output.
struct CountedMessage {
    const char* name;
    std::function<QString(qint64)> text;
};

// A count and the text each message gives for it, in the order the messages are listed.
struct PluralRow {
    qint64 count;
    std::vector<const char16_t*> texts;
};

// Checks every row against the messages; a failure names the message and the count.
inline void expectPluralTable(const std::vector<CountedMessage>& messages, const std::vector<PluralRow>& rows)
{
    for (const auto& row : rows) {
        ASSERT_EQ(row.texts.size(), messages.size()) << row.count;
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_EQ(written(messages[i].text(row.count)), s(row.texts[i])) << messages[i].name << " " << row.count;
    }
}

// Names and abbreviations a catalogue in another script may keep in Latin letters, and phrases kept whole.
inline const QStringList kLatinNames{
    "Wallet", "Apple", "Google", "Stripe", "Facebook", "Instagram", "WhatsApp",    "Viber",   "Windows", "Android",
    "iPhone", "VTAP",  "ZKTeco", "Aztec",  "NFC",      "QR",        "ID",          "UID",     "URL",     "USB",
    "API",    "AI",    "VAT",    "OIB",    "SMS",      "LED",       "HD",          "VIP",     "PDF",     "PNG",
    "JPEG",   "GIF",   "BMP",    "MB",     "English",  "Hrvatski",  "Slovenščina", "Merovin", "Kestrune"};
inline const QStringList kLatinPhrases{
    "Apple Wallet", "Google Wallet", "Stripe Connect",  "Microsoft Store", "VTAP100 PRO",
    "Code 128",     "PDF417",        "Naplatni Uređaj", "naplatni uređaj", ".p12",
    ".pfx"};
// Web addresses.
inline const std::set<std::string> kLatinExemptKeys{"contentDeepLinkHint",  "enrollUrlHint",
                                                    "wizardAiUrlHint",      "enrollLinkHint",
                                                    "enrollProgramUrlHint", "updateManualDownloadHint"};

// Every Latin word of every text of `catalogue` (its shown arguments and the `phrases` taken out, exempt keys
// skipped) is one of `names`; a failure names the key and the word.
inline void expectLatinOnlyInNames(const AppLocalizations& catalogue, const QStringList& phrases,
                                   const QStringList& names)
{
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z\\x{00C0}-\\x{024F}]+"));
    for (const auto& call : l10n::accessorCalls()) {
        if (kLatinExemptKeys.count(call.key))
            continue;
        QString text = call.call(catalogue);
        for (const QString& argument : call.shownArguments)
            text.remove(argument);
        for (const QString& phrase : phrases)
            text.replace(phrase, QStringLiteral(" "));
        for (const auto& match : latinWord.globalMatch(text))
            EXPECT_TRUE(names.contains(match.captured())) << call.key << ": " << match.captured().toStdString();
    }
}

// One call on the catalogue of a locale and the exact text it must give.
struct TextCase {
    AppLocale locale;
    const char* call;
    QString (*text)(const AppLocalizations&);
    const char16_t* expected;
};

// The call of a TextCase as written (for failure output) and as run.
#define CATALOGUE_CALL(expression) #expression, [](const AppLocalizations& c) { return c.expression; }

// Each case's lookup reaches the catalogue of the locale asked for (no silent fallback to a parent) and gives
// the expected text; a failure names the locale and the call.
inline void expectTextCases(const std::vector<TextCase>& cases)
{
    for (const TextCase& row : cases) {
        const auto catalogue = lookupAppLocalizations(row.locale);
        const std::string where = row.locale.name().toStdString() + " " + row.call;
        EXPECT_EQ(catalogue->localeName().toStdString(), row.locale.name().toStdString()) << where;
        EXPECT_EQ(written(row.text(*catalogue)).toStdString(), written(s(row.expected)).toStdString()) << where;
    }
}

} // namespace merovin::test
