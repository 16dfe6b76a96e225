#include "app/services/log_redaction.h"

#include <QRegularExpression>

namespace merovin {

namespace {

const QString kSecretName = QStringLiteral(
    "(?:token|code|key|secret|password|passwd|pwd|signature|credential|session|auth|authorization|cookie)");

bool isDiagnosticName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String("statuscode")) || lower.endsWith(QLatin1String("status_code")) ||
           lower.endsWith(QLatin1String("errorcode")) || lower.endsWith(QLatin1String("error_code")) ||
           lower.endsWith(QLatin1String("exitcode")) || lower.endsWith(QLatin1String("exit_code"));
}

} // namespace

QString redactSecrets(const QString& text)
{
    static const QRegularExpression jwt(QStringLiteral("eyJ[A-Za-z0-9_-]{5,}\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]*"));
    static const QRegularExpression bearer(QStringLiteral("\\b(Bearer|Basic)\\s+[^\\s\"',;]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pair(QStringLiteral("([A-Za-z0-9_.-]*") + kSecretName +
                                             QStringLiteral("[A-Za-z0-9_.-]*)(\"?\\s*[=:]\\s*\"?)([^\\s&\"',;\\]}]+)"),
                                         QRegularExpression::CaseInsensitiveOption);

    QString result = text;
    result.replace(jwt, kRedacted);
    result.replace(bearer, QStringLiteral("\\1 ") + kRedacted);

    QString out;
    qsizetype last = 0;
    auto it = pair.globalMatch(result);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString value = match.captured(3);
        if (isDiagnosticName(match.captured(1)) || value == kRedacted ||
            value.compare(QLatin1String("Bearer"), Qt::CaseInsensitive) == 0 ||
            value.compare(QLatin1String("Basic"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        out += result.mid(last, match.capturedStart(3) - last);
        out += kRedacted;
        last = match.capturedEnd(3);
    }
    out += result.mid(last);
    return out;
}

QStringList redactArguments(const QStringList& arguments)
{
    static const QRegularExpression secretOption(QStringLiteral("^--?[A-Za-z0-9_.-]*") + kSecretName +
                                                     QStringLiteral("[A-Za-z0-9_.-]*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    bool redactNext = false;
    for (const QString& argument : arguments) {
        if (redactNext) {
            result.append(kRedacted);
            redactNext = false;
            continue;
        }
        const bool option = secretOption.match(argument).hasMatch() && !isDiagnosticName(argument);
        result.append(redactSecrets(argument));
        redactNext = option;
    }
    return result;
}

} // namespace merovin
