#pragma once

#include <QByteArray>
#include <QString>

namespace merovin::sandbox {

// Reads a random secret kept in a file of the data folder, creating it (owner read/write only) with
// `size` random bytes on first use; an existing file is tightened to owner-only. Throws std::runtime_error
// when the file cannot be read or written.
QByteArray loadOrCreateSecret(const QString& filePath, int size);

// `size` bytes from the system's cryptographic generator.
QByteArray randomBytes(int size);

// Random bytes as unpadded base64url text, for tokens and codes.
QString randomToken(int bytes);

// `length` random letters and digits, for generated ids.
QString randomAlphanumeric(int length);

} // namespace merovin::sandbox
