/*
 * Formats one fixed instant with ICU for a handful of application locales and checks that no digit
 * outside 0-9 appears once useWesternDigitsInDates() has run.
 */
#include <gtest/gtest.h>

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include "app/l10n/date_digits.h"

namespace merovin {
namespace {

QString formatted(const icu::Locale& locale)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    icu::UnicodeString out;
    format->format(0.0, out);
    // Passes the length since the buffer need not end in a NUL, and copies the text because out
    // dies on return.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

bool onlyAsciiDigits(const QString& s)
{
    for (QChar c : s) {
        // isDigit() accepts decimal digits of any script, so an Arabic-Indic digit fails here
        // while letters and separators pass.
        if (c.isDigit() && (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

TEST(DateDigits, ApplicationLocalesWriteDatesWithAsciiDigits)
{
    useWesternDigitsInDates();
    for (const char* name : {"ar", "bn", "mr", "pt_PT", "zh_TW", "sr"}) {
        const QString text = formatted(dateFormattingLocale(QString::fromLatin1(name)));
        EXPECT_TRUE(onlyAsciiDigits(text)) << name << ": " << text.toStdString();
    }
    // A locale outside the list keeps its own digits.
    EXPECT_FALSE(onlyAsciiDigits(formatted(dateFormattingLocale(QStringLiteral("fa")))));
}

} // namespace
} // namespace merovin
