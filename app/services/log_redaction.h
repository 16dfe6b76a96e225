#pragma once

#include <QString>
#include <QStringList>

namespace merovin {

inline const QString kRedacted = QStringLiteral("<redacted>");

// The text with the values of tokens, codes, keys, secrets and passwords replaced by "<redacted>":
// name=value and name: value pairs, bearer credentials and JSON web tokens. Linear in the text's length.
QString redactSecrets(const QString& text);

// At most this many characters of one message reach a log.
inline constexpr qsizetype kLoggedTextLimit = 4'096;

// The text as one log line may hold it: a longer text is cut to its first kLoggedTextLimit characters,
// followed by "… (<length> characters in all)".
QString boundedLogText(const QString& text);
// redactSecrets and boundedLogText, in a time bounded by the limit, whatever the text's length.
QString redactedLogText(const QString& text);

// The arguments with secrets redacted; a value that follows a secret's option ("--token", "-key") is
// redacted as a whole.
QStringList redactArguments(const QStringList& arguments);

} // namespace merovin
