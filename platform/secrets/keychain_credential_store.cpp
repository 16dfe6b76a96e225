/*
 * Reads, writes and deletes secrets by running QtKeychain jobs as coroutines. The four calls each
 * build a job for the service, give it a key and hand it to runJob, which turns the job's finished
 * signal, or the lack of one in time, into a JobOutcome. read, write and remove then throw
 * CredentialError for a bad outcome, while answers reduces it to yes or no.
 */
#include "platform/secrets/keychain_credential_store.h"

#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"

#include <QCoreApplication>
#include <qt6keychain/keychain.h>

namespace merovin {

namespace {

struct JobOutcome {
    // An outcome nobody filled in counts as a failure, not as success.
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QString text; // read jobs only
};

// Runs `job` (it deletes itself when done) and waits for its answer within `timeoutMs`. An abandoned job
// finishes on its own later.
QCoro::Task<JobOutcome> runJob(QKeychain::Job* job, qint64 timeoutMs)
{
    Completion<JobOutcome> done;
    job->setAutoDelete(true);
    // Without a keychain the job must fail; QtKeychain's fallback would keep the secret in plain
    // text.
    job->setInsecureFallback(false);
    // The handler holds its own copy of `done`, so an answer that comes after the time-out does
    // not touch this coroutine's ended frame.
    QObject::connect(job, &QKeychain::Job::finished, job, [done](QKeychain::Job* finished) mutable {
        JobOutcome outcome{finished->error(), finished->errorString(), {}};
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished)) {
            outcome.text = read->textData();
        }
        // Queued: the job deletes itself right after this signal.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, outcome]() mutable { done.complete(outcome); }, Qt::QueuedConnection);
    });
    job->start();
    try {
        co_return co_await withTimeout(done.wait(), timeoutMs);
    } catch (const TimeoutError&) {
        // A time-out becomes an ordinary failed outcome: read, write and remove throw
        // CredentialError for it, and answers gives false.
        co_return JobOutcome{QKeychain::OtherError, QStringLiteral("no answer in time"), {}};
    }
}

std::string failure(const char* operation, const JobOutcome& outcome)
{
    // The keychain's own error text names the entry at most, never the secret.
    return std::string("keychain ") + operation + " failed: " + outcome.errorString.toStdString();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, qint64 timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs)
{
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    const JobOutcome outcome = co_await runJob(job, timeoutMs_);
    if (outcome.error == QKeychain::EntryNotFound) {
        // An absent key is nullopt rather than an error, so callers can tell it from a keychain
        // that failed.
        co_return std::nullopt;
    }
    if (outcome.error != QKeychain::NoError) {
        throw CredentialError(failure("read", outcome));
    }
    co_return outcome.text;
}

QCoro::Task<> KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(secret);
    const JobOutcome outcome = co_await runJob(job, timeoutMs_);
    if (outcome.error != QKeychain::NoError) {
        throw CredentialError(failure("write", outcome));
    }
}

QCoro::Task<> KeychainCredentialStore::remove(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    const JobOutcome outcome = co_await runJob(job, timeoutMs_);
    // Removing a key that is not there succeeds, so a removal can be repeated.
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound) {
        throw CredentialError(failure("remove", outcome));
    }
}

QCoro::Task<bool> KeychainCredentialStore::answers(const QString& service, qint64 timeoutMs)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(QStringLiteral("availability-probe"));
    const JobOutcome outcome = co_await runJob(job, timeoutMs);
    co_return outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound;
}

} // namespace merovin
