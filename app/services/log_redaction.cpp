#include "app/services/log_redaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <optional>

namespace merovin {

namespace {

// Words that mark a secret wherever they appear in a name ("refreshToken", "client_secret").
constexpr QLatin1StringView kSecretWords[] = {
    QLatin1StringView("token"),      QLatin1StringView("refresh"),       QLatin1StringView("secret"),
    QLatin1StringView("password"),   QLatin1StringView("passwd"),        QLatin1StringView("passphrase"),
    QLatin1StringView("credential"), QLatin1StringView("signature"),     QLatin1StringView("session"),
    QLatin1StringView("cookie"),     QLatin1StringView("authorization"),
};
// Short words that mark a secret as a part of a name, alone or at its end ("pin", "api-key", "passcode").
constexpr QLatin1StringView kSecretParts[] = {QLatin1StringView("pin"),  QLatin1StringView("otp"),
                                              QLatin1StringView("key"),  QLatin1StringView("auth"),
                                              QLatin1StringView("code"), QLatin1StringView("pwd")};
// "statusCode", "error_code", "exit-code": codes that are diagnostics.
constexpr QLatin1StringView kDiagnosticWords[] = {QLatin1StringView("status"), QLatin1StringView("error"),
                                                  QLatin1StringView("exit"), QLatin1StringView("return"),
                                                  QLatin1StringView("response")};

template <std::size_t N>
bool endsWithAny(QStringView text, const QLatin1StringView (&words)[N])
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](QLatin1StringView word) { return text.endsWith(word, Qt::CaseInsensitive); });
}

// A word of kDiagnosticWords, optionally one of "-_.", then "code", at the end of the name.
bool isDiagnosticName(QStringView name)
{
    if (!name.endsWith(QLatin1StringView("code"), Qt::CaseInsensitive)) {
        return false;
    }
    const QStringView head = name.chopped(4);
    if (endsWithAny(head, kDiagnosticWords)) {
        return true;
    }
    return !head.isEmpty() &&
           (head.back() == QLatin1Char('-') || head.back() == QLatin1Char('_') || head.back() == QLatin1Char('.')) &&
           endsWithAny(head.chopped(1), kDiagnosticWords);
}

// Whether a part of the name ends in a word of kSecretParts. The parts: split at separators and where a
// lower-case letter or digit meets an upper-case one.
bool hasSecretPart(QStringView name)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool end = i == name.size();
        const bool separator = !end && !name.at(i).isLetterOrNumber();
        const bool camel = !end && !separator && i > start && name.at(i).isUpper() && !name.at(i - 1).isUpper();
        if (end || separator || camel) {
            if (i > start && endsWithAny(name.mid(start, i - start), kSecretParts)) {
                return true;
            }
            start = separator ? i + 1 : i;
        }
    }
    return false;
}

// A parameter, option or field name whose value is a secret ("--refresh-token", "PIN", "apiKey", "-p").
bool isSecretName(QStringView name)
{
    qsizetype dashes = 0;
    while (dashes < name.size() && name.at(dashes) == QLatin1Char('-')) {
        ++dashes;
    }
    const QStringView bare = name.mid(dashes);
    if (bare.isEmpty()) {
        return false;
    }
    if (dashes == 1 && bare.compare(QLatin1StringView("p"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (bare.size() < 3) {
        return false; // shorter than every secret word
    }
    const bool secret = std::any_of(std::begin(kSecretWords), std::end(kSecretWords),
                                    [&](QLatin1StringView word) { return bare.contains(word, Qt::CaseInsensitive); }) ||
                        hasSecretPart(bare);
    return secret && !isDiagnosticName(bare);
}

// "exited with code: 3", "error code=7": the words just before make a code a diagnostic.
bool isDiagnosticPhrase(const QString& textBefore)
{
    static const QRegularExpression diagnostic(QStringLiteral("\\b(exit|exited with|status|error|return)\\s+$"),
                                               QRegularExpression::CaseInsensitiveOption);
    return diagnostic.match(textBefore).hasMatch();
}

bool isCredentialScheme(QStringView word)
{
    return word.compare(QLatin1String("Bearer"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("Basic"), Qt::CaseInsensitive) == 0;
}

// What each ASCII character may be in the scans below; other characters are none of these.
enum CharKind : unsigned {
    kLetter = 1U << 0,
    kDigit = 1U << 1,
    kWord = 1U << 2,         // letters, digits, '_'
    kSpace = 1U << 3,        // tab, line feed, vertical tab, form feed, carriage return, space
    kNameStart = 1U << 4,    // letters, '-'
    kName = 1U << 5,         // letters, digits, "_.-"
    kToken = 1U << 6,        // a web token's characters: letters, digits, "_+/=-"
    kScheme = 1U << 7,       // letters, digits, "+.-"
    kValueEnd = 1U << 8,     // ends a pair's value: blanks and "&\"',;]}"
    kUserEnd = 1U << 9,      // ends a URL's user: blanks and "/:@"
    kPasswordEnd = 1U << 10, // ends a URL's password: blanks and "/@"
    kOptionStart = 1U << 11, // comes before an option: blanks and "[,("
    kOptionEnd = 1U << 12,   // ends an option's value: blanks and "],)"
};

struct CharKinds {
    unsigned kinds[128] = {};

    constexpr void add(const char* chars, unsigned kind)
    {
        for (; *chars != '\0'; ++chars) {
            kinds[static_cast<unsigned char>(*chars)] |= kind;
        }
    }

    constexpr CharKinds()
    {
        for (char c = 'a'; c <= 'z'; ++c) {
            kinds[static_cast<unsigned char>(c)] |= kLetter;
            kinds[static_cast<unsigned char>(c - 'a' + 'A')] |= kLetter;
        }
        add("0123456789", kDigit);
        for (unsigned& kind : kinds) {
            if ((kind & (kLetter | kDigit)) != 0) {
                kind |= kWord | kName | kToken | kScheme;
            }
            if ((kind & kLetter) != 0) {
                kind |= kNameStart;
            }
        }
        add("\t\n\v\f\r ", kSpace | kValueEnd | kUserEnd | kPasswordEnd | kOptionStart | kOptionEnd);
        add("_", kWord);
        add("-", kNameStart);
        add("_.-", kName);
        add("_+/=-", kToken);
        add("+.-", kScheme);
        add("&\"',;]}", kValueEnd);
        add("/:@", kUserEnd);
        add("/@", kPasswordEnd);
        add("[,(", kOptionStart);
        add("],)", kOptionEnd);
    }
};

constexpr CharKinds kCharKinds;

bool is(QChar c, unsigned kind)
{
    return c.unicode() < 128 && (kCharKinds.kinds[c.unicode()] & kind) != 0;
}

// The end of the run of characters from `from` on that are (or, with `isNot`, are not) of `kind`.
qsizetype runEnd(QStringView text, qsizetype from, unsigned kind, bool isNot = false)
{
    qsizetype end = from;
    while (end < text.size() && is(text.at(end), kind) != isNot) {
        ++end;
    }
    return end;
}

bool at(QStringView text, qsizetype index, QChar c)
{
    return index < text.size() && text.at(index) == c;
}

struct Span {
    qsizetype start;
    qsizetype end;
};

// The text with the spans that `find` gives replaced by kRedacted. `find` looks at the text from `offset`
// on, moves `offset` past what it looked at (to the end when nothing is left) and gives the next span to
// hide, if any. Every scan below moves forward only, so each pass is linear in the text.
template <typename Find>
QString replaceSpans(const QString& text, Find find)
{
    QString out;
    bool replaced = false;
    qsizetype copied = 0;
    qsizetype offset = 0;
    while (offset < text.size()) {
        if (const std::optional<Span> span = find(offset)) {
            out += QStringView(text).mid(copied, span->start - copied);
            out += kRedacted;
            copied = span->end;
            replaced = true;
        }
    }
    if (!replaced) {
        return text;
    }
    out += QStringView(text).mid(copied);
    return out;
}

// JSON web tokens: "eyJ", at least five token characters, '.', one or more, '.', any number.
QString redactJsonWebTokens(const QString& text)
{
    return replaceSpans(text, [&](qsizetype& offset) -> std::optional<Span> {
        const qsizetype start = text.indexOf(QLatin1StringView("eyJ"), offset);
        if (start < 0) {
            offset = text.size();
            return std::nullopt;
        }
        const qsizetype first = runEnd(text, start + 3, kToken);
        if (first - (start + 3) >= 5 && at(text, first, QLatin1Char('.'))) {
            const qsizetype second = runEnd(text, first + 1, kToken);
            if (second > first + 1 && at(text, second, QLatin1Char('.'))) {
                offset = runEnd(text, second + 1, kToken);
                return Span{start, offset};
            }
        }
        // A later "eyJ" inside the same run ends where this one did, and fails the same way.
        offset = first;
        return std::nullopt;
    });
}

// The password of scheme://user:password@host.
QString redactUrlPasswords(const QString& text)
{
    return replaceSpans(text, [&](qsizetype& offset) -> std::optional<Span> {
        for (qsizetype start = offset; start < text.size(); ++start) {
            if (!is(text.at(start), kLetter) || (start > 0 && is(text.at(start - 1), kWord))) {
                continue;
            }
            const qsizetype scheme = runEnd(text, start + 1, kScheme);
            if (QStringView(text).mid(scheme, 3) == QLatin1StringView("://")) {
                const qsizetype user = runEnd(text, scheme + 3, kUserEnd, true);
                if (at(text, user, QLatin1Char(':'))) {
                    const qsizetype password = runEnd(text, user + 1, kPasswordEnd, true);
                    if (at(text, password, QLatin1Char('@'))) {
                        const QStringView value = QStringView(text).mid(user + 1, password - user - 1);
                        if (value.isEmpty() || value == kRedacted) {
                            offset = password + 1;
                            return std::nullopt;
                        }
                        offset = password;
                        return Span{user + 1, password};
                    }
                }
            }
            // Every later start inside the same scheme ends where this one did.
            start = scheme - 1;
        }
        offset = text.size();
        return std::nullopt;
    });
}

// name=value and name: value pairs, the name and the value optionally in double quotes.
QString redactPairs(const QString& text)
{
    // Values overlap (a pair's value is looked at for pairs again), and every value that starts inside the
    // last one measured ends where it did.
    qsizetype measuredFrom = -1;
    qsizetype measuredEnd = -1;
    const auto valueEnd = [&](qsizetype from) {
        if (from < measuredFrom || from > measuredEnd) {
            measuredFrom = from;
            measuredEnd = runEnd(text, from, kValueEnd, true);
        }
        return measuredEnd;
    };
    return replaceSpans(text, [&](qsizetype& offset) -> std::optional<Span> {
        for (qsizetype start = offset; start < text.size(); ++start) {
            if (!is(text.at(start), kNameStart)) {
                continue;
            }
            const qsizetype nameEnd = runEnd(text, start + 1, kName);
            qsizetype next = runEnd(text, nameEnd + (at(text, nameEnd, QLatin1Char('"')) ? 1 : 0), kSpace);
            if (at(text, next, QLatin1Char('=')) || at(text, next, QLatin1Char(':'))) {
                next = runEnd(text, next + 1, kSpace);
                next += at(text, next, QLatin1Char('"')) ? 1 : 0;
                const qsizetype end = valueEnd(next);
                if (end > next) {
                    const QStringView value = QStringView(text).mid(next, end - next);
                    if (value != kRedacted && isSecretName(QStringView(text).mid(start, nameEnd - start)) &&
                        !isCredentialScheme(value) &&
                        !isDiagnosticPhrase(
                            text.mid(std::max<qsizetype>(0, start - 24), std::min<qsizetype>(24, start)))) {
                        offset = end;
                        return Span{next, end};
                    }
                    // Not a secret: pairs inside its value are looked at too.
                    offset = nameEnd;
                    return std::nullopt;
                }
            }
            // Every later start inside the same name ends where this one did.
            start = nameEnd - 1;
        }
        offset = text.size();
        return std::nullopt;
    });
}

// "--token value" and "-p value" inside a text: the option at the start or after a blank, '[', ',' or '('.
QString redactOptionValues(const QString& text)
{
    return replaceSpans(text, [&](qsizetype& offset) -> std::optional<Span> {
        for (qsizetype start = offset; start < text.size(); ++start) {
            // The character before the option belongs to the match, so it may not lie before the offset.
            if (text.at(start) != QLatin1Char('-') ||
                (start > 0 && (start - 1 < offset || !is(text.at(start - 1), kOptionStart)))) {
                continue;
            }
            const qsizetype letter = start + (at(text, start + 1, QLatin1Char('-')) ? 2 : 1);
            if (letter >= text.size() || !is(text.at(letter), kLetter)) {
                continue;
            }
            const qsizetype nameEnd = runEnd(text, letter + 1, kName);
            qsizetype valueStart = nameEnd;
            while (valueStart < text.size() &&
                   (is(text.at(valueStart), kSpace) || text.at(valueStart) == QLatin1Char(','))) {
                ++valueStart;
            }
            if (valueStart == nameEnd || valueStart >= text.size() || is(text.at(valueStart), kOptionEnd) ||
                text.at(valueStart) == QLatin1Char('-')) {
                continue;
            }
            const qsizetype valueEnd = runEnd(text, valueStart + 1, kOptionEnd, true);
            const QStringView value = QStringView(text).mid(valueStart, valueEnd - valueStart);
            if (value != kRedacted && isSecretName(QStringView(text).mid(start, nameEnd - start)) &&
                !isCredentialScheme(value)) {
                offset = valueEnd;
                return Span{valueStart, valueEnd};
            }
            offset = nameEnd;
            return std::nullopt;
        }
        offset = text.size();
        return std::nullopt;
    });
}

// The first kLoggedTextLimit characters of the text (never half a surrogate pair) and the length it had.
QString cutForLog(const QString& text, qsizetype length)
{
    qsizetype cut = std::min(text.size(), kLoggedTextLimit);
    if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut) + QStringLiteral("… (%1 characters in all)").arg(length);
}

} // namespace

QString redactSecrets(const QString& text)
{
    static const QRegularExpression bearer(QStringLiteral("\\b(Bearer|Basic)\\s+[^\\s\"',;\\]]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Hand-written scans, each one pass over the text: a pattern search would try every start inside a
    // long run of name characters again, and take the square of the line's length.
    QString result = redactJsonWebTokens(text);
    // Most lines name neither scheme; they skip the pattern (and its first compile).
    if (result.contains(QLatin1StringView("bearer"), Qt::CaseInsensitive) ||
        result.contains(QLatin1StringView("basic"), Qt::CaseInsensitive)) {
        result.replace(bearer, QStringLiteral("\\1 ") + kRedacted);
    }
    result = redactUrlPasswords(result);
    result = redactPairs(result);
    return redactOptionValues(result);
}

QString boundedLogText(const QString& text)
{
    return text.size() <= kLoggedTextLimit ? text : cutForLog(text, text.size());
}

QString redactedLogText(const QString& text)
{
    if (text.size() <= kLoggedTextLimit) {
        return redactSecrets(text);
    }
    // Redacted a little beyond the cut, so that a secret that begins before it is masked; none is as long.
    constexpr qsizetype kLookAhead = 65'536;
    return cutForLog(redactSecrets(text.left(kLoggedTextLimit + kLookAhead)), text.size());
}

QStringList redactArguments(const QStringList& arguments)
{
    static const QRegularExpression secretOption(QStringLiteral("^--?[A-Za-z0-9][A-Za-z0-9_.-]*$"));
    static const QRegularExpression authorizationName(QStringLiteral("(^|\\s)(proxy-)?authorization:?$"),
                                                      QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression endsWithScheme(QStringLiteral("(^|[\\s:])(bearer|basic)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    bool valueIsSecret = false; // the previous argument announced a secret (which may begin with its scheme)
    for (const QString& argument : arguments) {
        const QString trimmed = argument.trimmed();
        if (valueIsSecret) {
            const bool scheme = isCredentialScheme(trimmed);
            result.append(scheme ? argument : kRedacted);
            valueIsSecret = scheme; // "Bearer" alone: the credential follows
            continue;
        }
        result.append(redactSecrets(argument));
        valueIsSecret = authorizationName.match(trimmed).hasMatch() || endsWithScheme.match(trimmed).hasMatch() ||
                        (secretOption.match(argument).hasMatch() && isSecretName(argument));
    }
    return result;
}

} // namespace merovin
