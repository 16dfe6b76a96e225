/*
 * Formats an amount with ICU's currency pattern for a locale, replacing the currency sign and the
 * digit count with the caller's; the two helpers copy UTF-16 text between Qt and ICU.
 */
#include "app/l10n/currency_format.h"

#include <memory>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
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
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString formatCurrency(double amount, const QString& symbol, int decimals, const QString& intlName)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(intlName.toUtf8().constData());
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(locale, status));
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
    // Without a usable ICU format the result is the symbol followed by an ungrouped number: 1234.5
    // with "€" and 2 decimals gives "€1234.50".
    if (U_FAILURE(status) || !decimal) {
        return symbol + QString::number(amount, 'f', decimals);
    }
    icu::DecimalFormatSymbols symbols(*decimal->getDecimalFormatSymbols());
    symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toUnicode(symbol));
    decimal->setDecimalFormatSymbols(symbols);
    // Equal minimum and maximum fix the digit count: with 2 decimals, 3.5 is padded and 3.456 is
    // rounded.
    decimal->setMinimumFractionDigits(decimals);
    decimal->setMaximumFractionDigits(decimals);
    icu::UnicodeString text;
    decimal->format(amount, text);
    return fromUnicode(text);
}

} // namespace merovin
