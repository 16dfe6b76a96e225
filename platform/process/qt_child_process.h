#pragma once

#include "platform/async/completion.h"
#include "platform/process/child_process.h"
#include "platform/process/line_splitter.h"
#include "platform/process/process_job.h"

#include <QProcess>

namespace merovin {

// ChildProcess over QProcess. The child and what it starts form one ProcessJob (a process group of its own on
// Unix, a job object on Windows), which terminate() and kill() reach whole. Destroying it kills what still runs.
class QtChildProcess final : public ChildProcess {
    Q_OBJECT
public:
    explicit QtChildProcess(QObject* parent = nullptr);
    ~QtChildProcess() override;

    QCoro::Task<bool> start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory = {}) override;
    bool isRunning() const override;
    qint64 processId() const override;
    bool writeLine(const QString& line) override;
    QCoro::Task<bool> flush(qint64 timeoutMs) override;
    void terminate() override;
    void kill() override;
    bool endNow(int graceMs) override;
    QCoro::Task<bool> waitForExit(qint64 timeoutMs) override;
    QString errorString() const override { return errorString_; }

private:
    void readOutput();
    void readError();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onBytesWritten();
    void closeOutput();

    template <typename T>
    void completeLater(Completion<T> completion, T value)
    {
        QMetaObject::invokeMethod(
            this, [completion, value]() mutable { completion.complete(std::move(value)); }, Qt::QueuedConnection);
    }

    ProcessJob job_; // the child and what it started
    QProcess* process_;
    LineSplitter outputLines_{kChildLineLimit};
    LineSplitter errorLines_{kChildLineLimit};
    Completion<bool> started_;
    Completion<ProcessExit> exit_;
    Completion<bool> drained_;
    QString errorString_;
    bool outputClosed_ = false;
};

} // namespace merovin
