#pragma once

#include <QString>
#include <QStringList>

namespace merovin {

inline const QString kRedacted = QStringLiteral("<redacted>");

// The text with the values of tokens, codes, keys, secrets and passwords replaced by "<redacted>":
// name=value and name: value pairs, bearer credentials and JSON web tokens.
QString redactSecrets(const QString& text);

// The arguments with secrets redacted; a value that follows a secret's option ("--token", "-key") is
// redacted as a whole.
QStringList redactArguments(const QStringList& arguments);

} // namespace merovin
