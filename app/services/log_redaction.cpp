#include "app/services/log_redaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace merovin {

namespace {

// Words that mark a secret wherever they appear in a name ("refreshToken", "client_secret").
const QStringList kSecretWords = {
    QStringLiteral("token"),      QStringLiteral("refresh"),       QStringLiteral("secret"),
    QStringLiteral("password"),   QStringLiteral("passwd"),        QStringLiteral("passphrase"),
    QStringLiteral("credential"), QStringLiteral("signature"),     QStringLiteral("session"),
    QStringLiteral("cookie"),     QStringLiteral("authorization"),
};
// Short words that mark a secret as a part of a name, alone or at its end ("pin", "api-key", "passcode").
const QStringList kSecretParts = {QStringLiteral("pin"),  QStringLiteral("otp"),  QStringLiteral("key"),
                                  QStringLiteral("auth"), QStringLiteral("code"), QStringLiteral("pwd")};

bool isDiagnosticName(const QString& lower)
{
    static const QRegularExpression diagnostic(QStringLiteral("(status|error|exit|return|response)[-_.]?code$"));
    return diagnostic.match(lower).hasMatch();
}

// The parts of a name: split at separators and where a lower-case letter or digit meets an upper-case one.
QStringList nameParts(const QString& name)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!c.isLetterOrNumber()) {
            if (!current.isEmpty()) {
                parts.append(current.toLower());
                current.clear();
            }
            continue;
        }
        if (c.isUpper() && !current.isEmpty() && !current.back().isUpper()) {
            parts.append(current.toLower());
            current.clear();
        }
        current += c;
    }
    if (!current.isEmpty()) {
        parts.append(current.toLower());
    }
    return parts;
}

// A parameter, option or field name whose value is a secret ("--refresh-token", "PIN", "apiKey", "-p").
bool isSecretName(const QString& name)
{
    QString bare = name;
    while (bare.startsWith(QLatin1Char('-'))) {
        bare.remove(0, 1);
    }
    if (bare.isEmpty()) {
        return false;
    }
    if (name.startsWith(QLatin1Char('-')) && !name.startsWith(QStringLiteral("--")) &&
        bare.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QString lower = bare.toLower();
    if (isDiagnosticName(lower)) {
        return false;
    }
    for (const QString& word : kSecretWords) {
        if (lower.contains(word)) {
            return true;
        }
    }
    for (const QString& part : nameParts(bare)) {
        for (const QString& word : kSecretParts) {
            if (part.endsWith(word)) {
                return true;
            }
        }
    }
    return false;
}

// "exited with code: 3", "error code=7": the words just before make a code a diagnostic.
bool isDiagnosticPhrase(const QString& textBefore)
{
    static const QRegularExpression diagnostic(QStringLiteral("\\b(exit|exited with|status|error|return)\\s+$"),
                                               QRegularExpression::CaseInsensitiveOption);
    return diagnostic.match(textBefore).hasMatch();
}

bool isCredentialScheme(const QString& word)
{
    return word.compare(QLatin1String("Bearer"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("Basic"), Qt::CaseInsensitive) == 0;
}

// Replaces the value group of each match for which `secret` holds. A match that is no secret is
// looked at again just after its name group, so that a pair inside its value is not missed.
QString redactValues(const QString& text, const QRegularExpression& pattern, int nameGroup, int valueGroup,
                     const std::function<bool(const QRegularExpressionMatch&)>& secret)
{
    QString out;
    qsizetype copied = 0;
    qsizetype offset = 0;
    while (offset < text.size()) {
        const auto match = pattern.match(text, offset);
        if (!match.hasMatch()) {
            break;
        }
        const QString value = match.captured(valueGroup);
        if (value.isEmpty() || value == kRedacted || !secret(match)) {
            const qsizetype resume = nameGroup > 0 ? match.capturedEnd(nameGroup) : match.capturedEnd(0);
            offset = std::max(resume, match.capturedStart(0) + 1);
            continue;
        }
        out += text.mid(copied, match.capturedStart(valueGroup) - copied);
        out += kRedacted;
        copied = match.capturedEnd(valueGroup);
        offset = copied;
    }
    out += text.mid(copied);
    return out;
}

} // namespace

QString redactSecrets(const QString& text)
{
    // JSON web tokens in URL-safe or standard base64.
    static const QRegularExpression jwt(
        QStringLiteral("eyJ[A-Za-z0-9_+/=-]{5,}\\.[A-Za-z0-9_+/=-]+\\.[A-Za-z0-9_+/=-]*"));
    static const QRegularExpression bearer(QStringLiteral("\\b(Bearer|Basic)\\s+[^\\s\"',;\\]]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // scheme://user:password@host
    static const QRegularExpression urlUser(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*://[^\\s/:@]*:([^\\s/@]*)@"));
    static const QRegularExpression pair(
        QStringLiteral("([A-Za-z-][A-Za-z0-9_.-]*)(\"?\\s*[=:]\\s*\"?)([^\\s&\"',;\\]}]+)"));
    // "--token value" inside a text.
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[,(])(--?[A-Za-z][A-Za-z0-9_.-]*)[\\s,]+"
                                                          "([^\\s\\-\\],)][^\\s\\],)]*)"));

    QString result = text;
    result.replace(jwt, kRedacted);
    result.replace(bearer, QStringLiteral("\\1 ") + kRedacted);
    result = redactValues(result, urlUser, 0, 1, [](const QRegularExpressionMatch&) { return true; });
    result = redactValues(result, pair, 1, 3, [&result](const QRegularExpressionMatch& match) {
        return isSecretName(match.captured(1)) && !isCredentialScheme(match.captured(3)) &&
               !isDiagnosticPhrase(result.mid(std::max<qsizetype>(0, match.capturedStart(1) - 24),
                                              std::min<qsizetype>(24, match.capturedStart(1))));
    });
    result = redactValues(result, option, 1, 2, [](const QRegularExpressionMatch& match) {
        return isSecretName(match.captured(1)) && !isCredentialScheme(match.captured(2));
    });
    return result;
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
