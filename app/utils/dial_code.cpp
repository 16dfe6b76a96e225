/*
 * Looks up countries by code or name and judges whether a text can be a phone number. The country
 * records join the calling code table with ICU's English names and are built on first use. The
 * phone checks use text shape and digit count alone and never consult that list.
 */
#include "app/utils/dial_code.h"

#include "app/utils/country_calling_codes.h"
#include "app/utils/phone_match.h"

#include <QRegularExpression>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <vector>

namespace merovin {

namespace {

// The country list with English names from the locale data, built once.
const std::vector<CountryRecord>& countryList()
{
    static const std::vector<CountryRecord> list = [] {
        std::vector<CountryRecord> records;
        for (const auto& entry : countryCallingCodes()) {
            icu::UnicodeString name;
            icu::Locale("", entry.code).getDisplayCountry(icu::Locale::getEnglish(), name);
            std::string utf8;
            name.toUTF8String(utf8);
            records.push_back({QString::fromLatin1(entry.code), QString::fromStdString(utf8),
                               QString::fromLatin1(entry.callingCode)});
        }
        return records;
    }();
    return list;
}

} // namespace

std::optional<CountryRecord> countryOf(const QString& country)
{
    const QString text = country.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Two letters are tried as a code first; without a match they go on to the name search.
    if (text.size() == 2) {
        const QString code = text.toUpper();
        for (const auto& record : countryList()) {
            if (record.code == code) {
                return record;
            }
        }
    }
    for (const auto& record : countryList()) {
        if (record.name.compare(text, Qt::CaseInsensitive) == 0) {
            return record;
        }
    }
    return std::nullopt;
}

std::optional<QString> dialCodeFor(const QString& country)
{
    const auto record = countryOf(country);
    // A record without a calling code gives no result, so callers never receive a lone "+".
    if (!record || record->callingCode.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("+") + record->callingCode.trimmed();
}

bool isBareDialCode(const QString& text)
{
    static const QRegularExpression bare(QStringLiteral("^\\+[0-9]{1,3}$"));
    return bare.match(text.trimmed()).hasMatch();
}

QString phoneOrEmpty(const std::optional<QString>& text)
{
    const QString trimmed = text ? text->trimmed() : QString();
    // "+385" alone is a prefix without a number, so it counts as empty. A missing text also comes
    // out empty.
    return isBareDialCode(trimmed) ? QString() : trimmed;
}

bool looksLikePhoneNumber(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\+?[0-9\\s\\-().\\/]+$"));
    const QString trimmed = text.trimmed();
    if (!shape.match(trimmed).hasMatch()) {
        return false;
    }
    // The shape alone would accept "---", so the digits are counted apart from the separators.
    const auto digits = asciiDigits(trimmed).size();
    return digits > 5 && digits < 16;
}

} // namespace merovin
