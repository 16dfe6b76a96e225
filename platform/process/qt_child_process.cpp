#include "platform/process/qt_child_process.h"

#include "platform/async/with_timeout.h"
#include "platform/process/discard_process.h"

namespace merovin {

QtChildProcess::QtChildProcess(QObject* parent) : ChildProcess(parent), process_(new QProcess(this))
{
    process_->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_UNIX
    // Its own group: what the child starts ends with it.
    process_->setChildProcessModifier([] { ProcessJob::prepareChild(); });
#endif
    // Waiters resume on a later turn of the event loop, never inside QProcess's own signal handlers,
    // so that they may drop this object.
    connect(process_, &QProcess::started, this, [this] {
        job_.adopt(process_->processId());
        completeLater(started_, true);
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        errorString_ = process_->errorString();
        if (error == QProcess::FailedToStart) {
            completeLater(started_, false);
            completeLater(exit_, ProcessExit{-1, true});
            completeLater(drained_, false);
        }
    });
    connect(process_, &QProcess::readyReadStandardOutput, this, &QtChildProcess::readOutput);
    connect(process_, &QProcess::readyReadStandardError, this, &QtChildProcess::readError);
    connect(process_, &QProcess::readChannelFinished, this, [this] {
        // Fires for standard output only; standard error is closed at the exit.
        closeOutput();
    });
    connect(process_, &QProcess::finished, this, &QtChildProcess::onFinished);
    connect(process_, &QProcess::bytesWritten, this, &QtChildProcess::onBytesWritten);
}

QtChildProcess::~QtChildProcess()
{
    // A child that still runs is killed and reaped later, without blocking here.
    kill();
    discardProcess(process_);
    started_.complete(false);
    exit_.complete(ProcessExit{-1, true});
    drained_.complete(false);
}

QCoro::Task<bool> QtChildProcess::start(const QString& program, const QStringList& arguments,
                                        const QString& workingDirectory)
{
    if (process_->state() != QProcess::NotRunning) {
        errorString_ = QStringLiteral("the process is already running");
        co_return false;
    }
    started_ = Completion<bool>();
    exit_ = Completion<ProcessExit>();
    drained_ = Completion<bool>();
    outputLines_ = LineSplitter(kChildLineLimit);
    errorLines_ = LineSplitter(kChildLineLimit);
    outputClosed_ = false;
    errorString_.clear();
    if (!workingDirectory.isEmpty()) {
        process_->setWorkingDirectory(workingDirectory);
    }
    // The program and its arguments go to the system as a list: no shell ever sees them.
    auto started = started_;
    process_->start(program, arguments, QIODevice::ReadWrite);
    co_return co_await started.wait();
}

bool QtChildProcess::isRunning() const
{
    return process_->state() == QProcess::Running;
}

qint64 QtChildProcess::processId() const
{
    return isRunning() ? process_->processId() : 0;
}

bool QtChildProcess::writeLine(const QString& line)
{
    if (!isRunning()) {
        return false;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    if (process_->write(bytes) != bytes.size()) {
        return false;
    }
    if (drained_.isCompleted()) {
        drained_ = Completion<bool>();
    }
    return true;
}

QCoro::Task<bool> QtChildProcess::flush(qint64 timeoutMs)
{
    if (!isRunning()) {
        co_return false;
    }
    if (process_->bytesToWrite() == 0) {
        co_return true;
    }
    auto drained = drained_;
    try {
        co_return co_await withTimeout(drained.wait(), timeoutMs);
    } catch (const TimeoutError&) {
        co_return false;
    }
}

void QtChildProcess::terminate()
{
    job_.terminate();
#ifndef Q_OS_UNIX
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
    }
#endif
}

void QtChildProcess::kill()
{
    // Also once the child has exited: what it started may still run.
    job_.kill();
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
    }
}

bool QtChildProcess::endNow(int graceMs)
{
    if (process_->state() != QProcess::NotRunning) {
        terminate();
        process_->waitForFinished(graceMs);
    }
    kill();
    return process_->state() == QProcess::NotRunning || process_->waitForFinished(graceMs);
}

QCoro::Task<bool> QtChildProcess::waitForExit(qint64 timeoutMs)
{
    auto exit = exit_;
    if (exit.isCompleted()) {
        co_return true;
    }
    try {
        co_await withTimeout(exit.wait(), timeoutMs);
        co_return true;
    } catch (const TimeoutError&) {
        co_return false;
    }
}

void QtChildProcess::readOutput()
{
    const QStringList lines = outputLines_.feed(process_->readAllStandardOutput());
    for (int refused = outputLines_.takeRefused(); refused > 0; --refused) {
        emit lineRefused(false);
    }
    for (const QString& line : lines) {
        emit standardOutputLine(line);
    }
}

void QtChildProcess::readError()
{
    const QStringList lines = errorLines_.feed(process_->readAllStandardError());
    for (int refused = errorLines_.takeRefused(); refused > 0; --refused) {
        emit lineRefused(true);
    }
    for (const QString& line : lines) {
        emit standardErrorLine(line);
    }
}

void QtChildProcess::closeOutput()
{
    if (outputClosed_) {
        return;
    }
    outputClosed_ = true;
    readOutput();
    for (const QString& line : outputLines_.finish()) {
        emit standardOutputLine(line);
    }
    emit standardOutputClosed();
}

void QtChildProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    closeOutput();
    readError();
    for (const QString& line : errorLines_.finish()) {
        emit standardErrorLine(line);
    }
    emit standardErrorClosed();
    const ProcessExit result{status == QProcess::NormalExit ? exitCode : -1, status != QProcess::NormalExit};
    completeLater(drained_, false);
    emit exited(result);
    completeLater(exit_, result);
}

void QtChildProcess::onBytesWritten()
{
    if (process_->bytesToWrite() == 0) {
        completeLater(drained_, true);
    }
}

} // namespace merovin
