#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

class QThreadPool;

namespace merovin::sandbox {

// Salted PBKDF2-SHA256 password hashes, stored as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64).
// The off-thread forms run on a small pool of worker threads and resume on the calling thread, so that
// the request thread stays free; the destructor waits for hashes still running.
class PasswordHasher {
public:
    static constexpr int kDefaultIterations = 210000;

    explicit PasswordHasher(int iterations = kDefaultIterations);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    QString hash(const QString& password) const;
    // Constant-time comparison; a malformed record never verifies.
    static bool verify(const QString& password, const QString& record);

    QCoro::Task<QString> hashOffThread(QString password) const;
    QCoro::Task<bool> verifyOffThread(QString password, QString record) const;

private:
    int iterations_;
    std::unique_ptr<QThreadPool> pool_;
};

} // namespace merovin::sandbox
