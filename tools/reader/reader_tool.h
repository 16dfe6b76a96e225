#pragma once

#include "pcsc_card_source.h"
#include "scenario.h"
#include "tool_log.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kestrune {

// The reader tool stand-in: reads commands from standard input, answers them in arrival order on standard
// output (out-of-band lines at once), takes reads from the scenario, the control socket and PC/SC, and ends
// when the parent process is gone, standard input closes or quit arrives.
class ReaderTool : public QObject {
    Q_OBJECT
public:
    ReaderTool(Scenario scenario, long long parentPid, QString controlSocketPath, QObject* parent = nullptr);

    void start();
    void handleLine(const std::string& line);
    void handleInputClosed();

private:
    struct Running {
        Json command;
        std::string cmd;
        std::optional<ScenarioStep> step; // none: the usual behaviour
        long long windowMs = 0;           // idle read window
        QElapsedTimer started;
        std::unique_ptr<QTimer> timer;
    };

    void writeReply(const Json& reply);
    void writeStderr(const std::string& line);
    void writeLongLine(long long bytes);
    void startChild();
    void exitNow(int code);
    void runNext();
    void beginIdleRead();
    void pollIdleRead();
    void finishRunning(const Json& reply);
    void abortRunning();
    std::optional<ScenarioStep> takeStep(const std::string& cmd);
    Json usualReply(const Json& command);
    Json statusReply();
    std::vector<std::string> readers();
    void handleControl(QLocalSocket* socket);
    void checkParent();
    void log(const QString& message) { log_.write(message); }

    Scenario scenario_;
    long long parentPid_;
    QString controlSocketPath_;
    ToolLog log_;
    PcscCardSource pcsc_;
    QLocalServer control_;
    QTimer parentTimer_;
    QElapsedTimer uptime_;
    std::deque<Json> queue_;
    std::optional<Running> running_;
    std::deque<Json> presented_;
    std::set<std::string> loadedLtpks_;
    long long ltpkWrites_ = 0;
    long long ltpkSkips_ = 0;
    std::optional<QElapsedTimer> lastSuccess_;
    bool readerEverFound_ = false;
};

} // namespace kestrune
