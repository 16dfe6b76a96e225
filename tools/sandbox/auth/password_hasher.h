#pragma once

#include <QString>

namespace merovin::sandbox {

// Salted PBKDF2-SHA256 password hashes, stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64).
class PasswordHasher {
public:
    static constexpr int kDefaultIterations = 210000;

    explicit PasswordHasher(int iterations = kDefaultIterations) : iterations_(iterations) {}

    QString hash(const QString& password) const;
    // Constant-time comparison; a malformed record never verifies.
    static bool verify(const QString& password, const QString& record);

private:
    int iterations_;
};

} // namespace merovin::sandbox
