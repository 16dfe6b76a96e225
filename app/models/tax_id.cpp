/*
 * Sorts countries by kind of tax id, brings typed text into one form and checks it. Cleaning and
 * checking both branch on taxIdKindFor, so they agree on the kind for a given country. Call
 * normalizeTaxId before isValidTaxId, which accepts only upper-case letters and digits and expects
 * the prefix added there. Only the OIB is verified by a check digit; the other kinds are tested
 * for length and characters.
 */
#include "app/models/tax_id.h"

#include <QRegularExpression>
#include <QSet>

namespace merovin {

namespace {

const QSet<QString>& vatCountries()
{
    // Keyed by country code, so Greece is GR here and becomes EL only in vatPrefixFor. HR is
    // listed too, but taxIdKindFor answers it before this lookup.
    static const QSet<QString> codes = {
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"), QStringLiteral("CZ"),
        QStringLiteral("DE"), QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("ES"), QStringLiteral("FI"),
        QStringLiteral("FR"), QStringLiteral("GR"), QStringLiteral("HR"), QStringLiteral("HU"), QStringLiteral("IE"),
        QStringLiteral("IT"), QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("LV"), QStringLiteral("MT"),
        QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"), QStringLiteral("SE"),
        QStringLiteral("SI"), QStringLiteral("SK"),
    };
    return codes;
}

bool isAsciiUpper(QChar c)
{
    // A plain range test keeps out letters such as "Ä", which QChar::isUpper would accept.
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allUpperOrDigits(QStringView text)
{
    for (QChar c : text) {
        if (!isAsciiUpper(c) && !isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

TaxIdKind taxIdKindFor(const QString& country)
{
    const QString code = country.toUpper();
    if (code == QLatin1String("HR")) {
        return TaxIdKind::oib;
    }
    return vatCountries().contains(code) ? TaxIdKind::vat : TaxIdKind::other;
}

QString vatPrefixFor(const QString& country)
{
    const QString code = country.toUpper();
    return code == QLatin1String("GR") ? QStringLiteral("EL") : code;
}

QString normalizeTaxId(const QString& value, const QString& country)
{
    QString cleaned;
    for (QChar c : value) {
        if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char('-')) {
            cleaned.append(c);
        }
    }
    cleaned = cleaned.toUpper();
    // Returning early keeps a blank entry from turning into a bare prefix such as "DE".
    if (cleaned.isEmpty()) {
        return cleaned;
    }
    switch (taxIdKindFor(country)) {
    case TaxIdKind::other:
        return cleaned;
    case TaxIdKind::vat:
        // Any two leading letters pass as a prefix: for DE, "123" becomes "DE123", but "FR123"
        // stays as it is and then fails isValidTaxId.
        if (cleaned.size() >= 2 && isAsciiUpper(cleaned[0]) && isAsciiUpper(cleaned[1])) {
            return cleaned;
        }
        return vatPrefixFor(country) + cleaned;
    case TaxIdKind::oib:
        return cleaned.startsWith(QLatin1String("HR")) ? cleaned.mid(2) : cleaned;
    }
    return cleaned;
}

bool isValidTaxId(const QString& value, const QString& country)
{
    switch (taxIdKindFor(country)) {
    case TaxIdKind::other:
        return value.size() >= 4 && value.size() <= 20 && allUpperOrDigits(value);
    case TaxIdKind::oib:
        return isValidOib(value);
    case TaxIdKind::vat: {
        const QString prefix = vatPrefixFor(country);
        if (!value.startsWith(prefix)) {
            return false;
        }
        const QStringView rest = QStringView(value).mid(prefix.size());
        return rest.size() >= 2 && rest.size() <= 13 && allUpperOrDigits(rest);
    }
    }
    return false;
}

bool isValidOib(const QString& value)
{
    if (value.size() != 11) {
        return false;
    }
    // digitValue() gives -1 for a non-digit, so the sums below rely on this check.
    for (QChar c : value) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    // Example "00000000001": the first 0 leaves 10, which wraps to 0, is set back to 10 and
    // doubles to 20 % 11 = 9; after ten zeros a is 10, so the check digit is 1.
    int a = 10;
    for (int i = 0; i < 10; ++i) {
        a = (a + value[i].digitValue()) % 10;
        if (a == 0) {
            a = 10;
        }
        a = (2 * a) % 11;
    }
    // Here a lies between 1 and 10; the % 10 turns the result 10, from a = 1, into the single
    // digit 0.
    const int check = (11 - a) % 10;
    return check == value[10].digitValue();
}

} // namespace merovin
