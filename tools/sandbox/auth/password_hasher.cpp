/*
 * Derives password hashes with a fresh salt and checks passwords against stored records. The
 * off-thread forms queue the same hash and verify code on the object's own pool and suspend the
 * coroutine until the future is filled.
 */
#include "tools/sandbox/auth/password_hasher.h"

#include "tools/sandbox/core/digest.h"
#include "tools/sandbox/core/secret_file.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFuture>
#include <QPasswordDigestor>
#include <QPromise>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace merovin::sandbox {

namespace {

constexpr auto kScheme = "pbkdf2-sha256";
// In bytes, the size of one SHA-256 output. Both hash and verify derive this length, so changing
// it would put existing records out of step.
constexpr int kKeyLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyLength);
}

// Runs `work` on `pool`; the future holds its result.
template <typename T, typename Work>
QFuture<T> runOn(QThreadPool& pool, Work work)
{
    // QPromise can't be copied; sharing it keeps the lambda copyable and the promise alive until
    // the worker has finished.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool.start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace

PasswordHasher::PasswordHasher(int iterations) : iterations_(iterations), pool_(std::make_unique<QThreadPool>())
{
    // Half the cores, within 1 to 4: one core gives 0, raised to 1, and 16 cores give 8, lowered
    // to 4.
    pool_->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

PasswordHasher::~PasswordHasher()
{
    // Queued hash tasks hold `this` and read iterations_, so they must end before the members go.
    pool_->waitForDone();
}

QCoro::Task<QString> PasswordHasher::hashOffThread(QString password) const
{
    QFuture<QString> future = runOn<QString>(*pool_, [this, password] { return hash(password); });
    const QString record = co_await future;
    co_return record;
}

QCoro::Task<bool> PasswordHasher::verifyOffThread(QString password, QString record) const
{
    QFuture<bool> future = runOn<bool>(*pool_, [password, record] { return verify(password, record); });
    const bool matches = co_await future;
    co_return matches;
}

QString PasswordHasher::hash(const QString& password) const
{
    const QByteArray salt = randomBytes(16);
    // The base64 alphabet has no '$', so verify can split the record into exactly four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations_)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, iterations_).toBase64()));
}

bool PasswordHasher::verify(const QString& password, const QString& record)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) {
        return false;
    }
    bool ok = false;
    // The count comes from the record, not from iterations_, so a record made with 1000 rounds
    // still verifies after the default changes.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) {
        return false;
    }
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return equalInConstantTime(derive(password, salt, iterations), expected);
}

} // namespace merovin::sandbox
