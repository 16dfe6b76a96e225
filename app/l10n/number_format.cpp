/*
 * Formats numbers through ICU and hands them back as QString. Each public function builds its
 * formatter anew from the locale name, so no state is shared between calls and each call pays for
 * the set-up. Currency, decimal and percent use the NumberFormat classes, the compact form the
 * newer fluent formatter with formatWith. When ICU reports a failure, a plain unlocalised number
 * is returned instead of an error.
 */
#include "app/l10n/number_format.h"

#include <memory>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace merovin {

namespace {

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString& text)
{
    // The ICU buffer need not end in a null character, so the length goes with it.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale localeOf(const QString& intlName)
{
    return icu::Locale(intlName.toUtf8().constData());
}

// `value` through `formatter`; the plain number when ICU fails.
QString formatWith(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = formatter.formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    // One check covers both calls: ICU functions do nothing once the status they are given holds a
    // failure.
    if (U_FAILURE(status)) {
        return QString::number(value);
    }
    return fromUnicode(text);
}

} // namespace

QString formatCurrency(double amount, const QString& symbol, int decimals, const QString& intlName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(intlName);
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(locale, status));
    // The cast gives null both for a missing format and for one of another class. Only a
    // DecimalFormat lets the symbol and the digits be changed below.
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || !decimal) {
        // The fallback puts the symbol in front whatever the locale: 3.5 with "€" and 2 decimals
        // gives "€3.50".
        return symbol + QString::number(amount, 'f', decimals);
    }
    // The format hands out its symbols as const, so a copy is changed and set back. The locale's
    // pattern still decides where the symbol stands.
    icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
    symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toUnicode(symbol));
    decimal->setDecimalFormatSymbols(symbols);
    // Equal minimum and maximum fix the digit count: with 2, 3.5 is padded to 3.50; with 0, 3.7 is
    // rounded to 4.
    decimal->setMinimumFractionDigits(decimals);
    decimal->setMaximumFractionDigits(decimals);
    icu::UnicodeString text;
    decimal->format(amount, text);
    return fromUnicode(text);
}

QString formatDecimalNumber(double value, const QString& intlName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(intlName);
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    if (U_FAILURE(status) || !format) {
        return QString::number(value);
    }
    icu::UnicodeString text;
    format->format(value, text);
    return fromUnicode(text);
}

QString formatPercentNumber(double fraction, const QString& intlName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeOf(intlName);
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(locale, status));
    if (U_FAILURE(status) || !format) {
        // The fallback rounds to whole percents: 0.426 gives "43%".
        return QString::number(qRound(fraction * 100)) + QLatin1Char('%');
    }
    icu::UnicodeString text;
    format->format(fraction, text);
    return fromUnicode(text);
}

QString formatCompactNumber(double value, const QString& intlName)
{
    // Building the formatter reports no error; a failure shows in the status that formatWith
    // checks.
    const auto formatter =
        icu::number::NumberFormatter::withLocale(localeOf(intlName)).notation(icu::number::Notation::compactShort());
    return formatWith(formatter, value);
}

} // namespace merovin
