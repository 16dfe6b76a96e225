/*
 * Normalizes typed phone numbers to E.164 and works out which dial code an account implies.
 * accountDialCode takes the country first and the account's own phone second. Its result can be
 * passed to toE164, which needs it for numbers typed without an international prefix.
 */
#include "app/utils/phone_match.h"

#include <QStringList>
#include <algorithm>

namespace merovin {

namespace {

struct KnownCountry {
    const char* code;
    const char* callingCode;
};

// The countries whose code identifies an account's dial code, in their order.
constexpr KnownCountry kKnownCountries[] = {
    {"HR", "385"}, {"RS", "381"}, {"BA", "387"}, {"SI", "386"}, {"ME", "382"}, {"MK", "389"}, {"AT", "43"},
    {"DE", "49"},  {"CH", "41"},  {"IT", "39"},  {"HU", "36"},  {"SK", "421"}, {"CZ", "420"}, {"PL", "48"},
    {"SE", "46"},  {"NL", "31"},  {"BE", "32"},  {"FR", "33"},  {"ES", "34"},  {"PT", "351"}, {"IE", "353"},
    {"GB", "44"},  {"DK", "45"},  {"NO", "47"},  {"FI", "358"}, {"GR", "30"},  {"RO", "40"},  {"BG", "359"},
    {"TR", "90"},  {"AE", "971"}, {"US", "1"},   {"CA", "1"},
};

// The distinct calling codes of the known countries, longest first.
const QStringList& knownCodes()
{
    // Built once on first use; US and CA share "1", which is listed a single time.
    static const QStringList codes = [] {
        QStringList list;
        for (const auto& country : kKnownCountries) {
            const QString code = QString::fromLatin1(country.callingCode);
            if (!list.contains(code)) {
                list.append(code);
            }
        }
        // Longest first lets the longest matching code win the prefix scan in accountDialCode.
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return list;
    }();
    return codes;
}

std::optional<QString> textOf(const QVariant& value)
{
    // Tests the stored type instead of converting, as toString would also turn a number into text.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace

QString asciiDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // QChar::isDigit would also accept digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    return digits;
}

std::optional<QString> toE164(const QString& typed, const std::optional<QString>& dialCode)
{
    const QString trimmed = typed.trimmed();
    const QString digits = asciiDigits(trimmed);
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    const QString code = dialCode ? asciiDigits(*dialCode) : QString();
    QString result;
    // The order of the branches matters: "00" must be tested before a single "0", or an
    // international prefix would be read as a national one.
    if (trimmed.startsWith(QLatin1Char('+'))) {
        result = digits;
    } else if (digits.startsWith(QLatin1String("00"))) {
        result = digits.mid(2);
    } else if (digits.startsWith(QLatin1Char('0'))) {
        if (code.isEmpty()) {
            return std::nullopt;
        }
        // The national leading zero gives way to the code: "091 234 5678" with "+385" becomes
        // +385912345678.
        result = code + digits.mid(1);
    } else {
        if (code.isEmpty()) {
            return std::nullopt;
        }
        // At least six digits must follow the code to count it as already typed. With 385,
        // "385912345678" leaves nine and is kept, while "38591234" leaves five and gets the code
        // in front.
        const bool alreadyPrefixed = digits.startsWith(code) && digits.size() - code.size() >= 6;
        result = alreadyPrefixed ? digits : code + digits;
    }
    // Also turns away a bare "00", whose result is empty.
    if (result.size() < 8 || result.size() > 15) {
        return std::nullopt;
    }
    return QStringLiteral("+") + result;
}

std::optional<QString> accountDialCode(const QVariant& country, const QVariant& phone)
{
    // An unknown country is no failure; the phone is tried next.
    if (const auto countryText = textOf(country)) {
        const QString code = countryText->trimmed().toUpper();
        for (const auto& known : kKnownCountries) {
            if (code == QLatin1String(known.code)) {
                return QStringLiteral("+") + QString::fromLatin1(known.callingCode);
            }
        }
    }
    const auto phoneText = textOf(phone);
    if (!phoneText) {
        return std::nullopt;
    }
    const QString trimmed = phoneText->trimmed();
    // A number in national form does not tell its country, so no code is guessed from it.
    if (!trimmed.startsWith(QLatin1Char('+')) && !trimmed.startsWith(QLatin1String("00"))) {
        return std::nullopt;
    }
    QString digits = asciiDigits(trimmed);
    if (digits.startsWith(QLatin1String("00"))) {
        digits = digits.mid(2);
    }
    // "0043 1 234" is "431234" by now, matches "43" and gives "+43".
    for (const QString& code : knownCodes()) {
        if (digits.startsWith(code)) {
            return QStringLiteral("+") + code;
        }
    }
    return std::nullopt;
}

std::optional<QString> accountDialCodeOf(const std::optional<QVariantMap>& account)
{
    if (!account) {
        return accountDialCode(QVariant(), QVariant());
    }
    // A missing key yields an invalid QVariant, which textOf treats as no text.
    return accountDialCode(account->value(QStringLiteral("country")), account->value(QStringLiteral("phone")));
}

} // namespace merovin
