/*
 * Runs commands one at a time on the Qt event loop. handleLine() answers out-of-band commands on
 * the spot and queues the rest; runNext() moves the front of the queue into running_, where a
 * scenario step, an idle read or usualReply() settles the outcome. finishRunning() clears
 * running_, writes the reply and schedules the next runNext(). Reads presented over the control
 * socket wait in presented_ until pollIdleRead() takes them. start() sets up the socket, the
 * parent watch and the first line, and exitNow() is the common way out.
 */
#include "reader_tool.h"

#include "command_checks.h"
#include "parent_watch.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocalSocket>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>

extern char** environ;

namespace kestrune {

namespace {

const char* const kVirtualReader = "Kestrune Virtual Reader PICC 0";
constexpr int kPollStepMs = 100;

Json errorReply(const std::string& code, const std::string& message)
{
    return Json{{"status", "error"}, {"error", code}, {"message", message}};
}

// Works on top-level keys only, and a nested object is replaced whole: {a:1, b:2} with {b:3, c:4}
// becomes {a:1, b:3, c:4}.
void mergeInto(Json& target, const Json& fields)
{
    for (const auto& [key, value] : fields.items()) {
        target[key] = value;
    }
}

} // namespace

// log_ has to stay declared before pcsc_: members are built in declaration order, and the pcsc_
// constructor may already call this lambda, which writes to log_.
ReaderTool::ReaderTool(Scenario scenario, long long parentPid, QString controlSocketPath, QObject* parent)
    : QObject(parent), scenario_(std::move(scenario)), parentPid_(parentPid),
      controlSocketPath_(std::move(controlSocketPath)), pcsc_([this](const std::string& line) {
          log(QString::fromStdString(line));
          std::fprintf(stderr, "%s\n", line.c_str());
          std::fflush(stderr);
      })
{
    uptime_.start();
}

void ReaderTool::start()
{
    log(QStringLiteral("started, parent pid %1").arg(parentPid_));
    // Comes before startChild() because an ignored signal stays ignored across exec, so the child
    // inherits it.
    if (scenario_.ignoreTerm) {
        std::signal(SIGTERM, SIG_IGN);
        log(QStringLiteral("ignores SIGTERM"));
    }
    if (scenario_.child) {
        startChild();
    }
    // A socket file left by a run that ended abruptly would make listen() fail.
    QLocalServer::removeServer(controlSocketPath_);
    control_.setSocketOptions(QLocalServer::UserAccessOption);
    if (control_.listen(controlSocketPath_)) {
        log(QStringLiteral("control socket: ") + control_.fullServerName());
    } else {
        log(QStringLiteral("control socket unavailable: ") + control_.errorString());
    }
    connect(&control_, &QLocalServer::newConnection, this, [this] {
        // Several connections may be pending behind one signal, so the loop takes them until none
        // is left.
        while (QLocalSocket* socket = control_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { handleControl(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    connect(&parentTimer_, &QTimer::timeout, this, &ReaderTool::checkParent);
    parentTimer_.start(500);

    // Even a delay of 0 runs from the event loop, after start() has returned. silentStart is
    // tested before firstLine and so wins when both are set.
    QTimer::singleShot(static_cast<int>(scenario_.readyDelayMs), this, [this] {
        if (scenario_.silentStart) {
            log(QStringLiteral("silent start: no first line"));
            return;
        }
        if (scenario_.firstLine) {
            writeReply(*scenario_.firstLine);
            return;
        }
        Json ready{{"status", "ready"},
                   {"version", "0.9.0-standin"},
                   {"gitSha", "standin"},
                   {"legacyTiming", false},
                   {"readPassMaxOverrunMs", 1000}};
        // Merged after the defaults, so a scenario field replaces the default of the same name.
        mergeInto(ready, scenario_.ready);
        writeReply(ready);
        runNext();
    });
}

void ReaderTool::startChild()
{
    // In the tool's process group, with the tool's signal dispositions.
    char shell[] = "sh";
    char flag[] = "-c";
    // exec replaces the shell, so the pid logged below is that of the sleeping process itself.
    char script[] = "exec sleep 300";
    char* arguments[] = {shell, flag, script, nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "sh", nullptr, nullptr, arguments, environ) == 0) {
        log(QStringLiteral("child pid %1").arg(pid));
    } else {
        log(QStringLiteral("child not started"));
    }
}

void ReaderTool::writeLongLine(long long bytes)
{
    // Written in pieces: the tool itself never holds the whole line.
    const std::string piece(64 * 1024, 'x');
    // The count leaves out the final newline. 150000 bytes go out as 65536, 65536 and 18928; 0
    // bytes give an empty line.
    for (long long left = bytes; left > 0; left -= static_cast<long long>(piece.size())) {
        std::fwrite(piece.data(), 1, static_cast<std::size_t>(std::min<long long>(left, piece.size())), stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
    log(QStringLiteral("wrote a line of %1 bytes").arg(bytes));
}

void ReaderTool::writeReply(const Json& reply)
{
    // An indent of -1 keeps the reply on one line, which the line-based output depends on. Invalid
    // UTF-8 is replaced instead of raising an exception.
    const std::string line = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Standard output is usually fully buffered on a pipe, so without the flush the reply could
    // sit here while the parent waits for it.
    std::fflush(stdout);
}

void ReaderTool::writeStderr(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void ReaderTool::exitNow(int code)
{
    log(QStringLiteral("exit with code %1").arg(code));
    // _Exit() runs no destructors or exit handlers and need not flush streams, so pending output
    // has to be pushed out first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void ReaderTool::checkParent()
{
    if (!processIsAlive(parentPid_)) {
        log(QStringLiteral("parent %1 is gone").arg(parentPid_));
        exitNow(0);
    }
}

void ReaderTool::handleInputClosed()
{
    log(QStringLiteral("standard input closed"));
    exitNow(0);
}

void ReaderTool::handleLine(const std::string& line)
{
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
        return;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which is tested below and can
    // still be queued.
    Json command = Json::parse(line, nullptr, false);
    // The order of the tests matters: contains() must come before the lookup, because operator[]
    // adds a missing key to an object and throws on values such as numbers.
    const bool named = command.is_object() && command.contains("cmd") && command["cmd"].is_string();
    const std::string cmd = named ? command["cmd"].get<std::string>() : std::string();
    const auto problem = command.is_discarded() ? std::optional<std::string>("not JSON") : commandProblem(command);
    // A refused command keeps its place in the order of replies.
    if (!isOutOfBandCommand(cmd) || problem) {
        queue_.push_back(std::move(command));
        runNext();
        return;
    }
    if (cmd == "get_status") {
        writeReply(statusReply());
    } else if (cmd == "led") {
        log(QStringLiteral("led state %1").arg(command["state"].get<long long>()));
        writeReply(Json{{"status", "ok"}});
    } else if (cmd == "abort") {
        // The acknowledgement goes out before the aborted command's own reply, so aborting a plain
        // read writes "ok" first and then the "timeout" error.
        writeReply(Json{{"status", "ok"}, {"message", "Aborted"}});
        abortRunning();
    } else if (cmd == "quit") {
        log(QStringLiteral("quit"));
        if (!scenario_.ignoreQuit) {
            exitNow(0);
        }
    } else {
        // Other out-of-band commands leave a log line and get no reply.
        log(QStringLiteral("[CLI] Feedback: ") + QString::fromStdString(cmd));
    }
}

// Removes and returns the next scripted step. read_pass draws from the reads list, other commands
// from the list under their name; an unlisted command or a used-up list gives nullopt, and the
// usual behaviour takes over.
std::optional<ScenarioStep> ReaderTool::takeStep(const std::string& cmd)
{
    auto take = [](std::vector<ScenarioStep>& steps) -> std::optional<ScenarioStep> {
        if (steps.empty()) {
            return std::nullopt;
        }
        ScenarioStep step = steps.front();
        steps.erase(steps.begin());
        return step;
    };
    if (cmd == "read_pass") {
        return take(scenario_.reads);
    }
    for (auto& [name, steps] : scenario_.commands) {
        if (name == cmd) {
            return take(steps);
        }
    }
    return std::nullopt;
}

void ReaderTool::runNext()
{
    // At most one command runs at a time. Returning here lets callers invoke runNext() at any
    // moment without checking first.
    if (running_ || queue_.empty()) {
        return;
    }
    Json command = std::move(queue_.front());
    queue_.pop_front();
    // The queue holds the bare command without the verdict from handleLine(), so the check is
    // repeated when its turn comes.
    if (const auto problem =
            command.is_discarded() ? std::optional<std::string>("not JSON") : commandProblem(command)) {
        log(QStringLiteral("refused command: ") + QString::fromStdString(*problem));
        writeReply(errorReply("invalid_command", *problem));
        // A refused command never enters running_ and so bypasses finishRunning(); the next start
        // has to be scheduled here.
        QTimer::singleShot(0, this, &ReaderTool::runNext);
        return;
    }
    Running running;
    // The name is copied out before the next line moves the command away.
    running.cmd = command["cmd"].get<std::string>();
    running.command = std::move(command);
    running.step = takeStep(running.cmd);
    running.started.start();
    running.timer = std::make_unique<QTimer>();
    running.timer->setSingleShot(true);
    running_ = std::move(running);

    // The order fixes what a step can combine. With stderr "x", exit 3 and delayMs 500 the tool
    // writes x and exits with 3 at once: the delay only applies to steps that get as far as the
    // timer.
    if (const auto& step = running_->step) {
        for (const auto& line : step->stderrLines) {
            writeStderr(line);
        }
        if (step->exitCode) {
            exitNow(*step->exitCode);
        }
        if (step->lineBytes > 0) {
            writeLongLine(step->lineBytes);
        }
        // running_ stays set and its timer is never started, so queued commands wait until
        // abortRunning() clears it. Out-of-band commands are still answered.
        if (step->hang) {
            log(QStringLiteral("%1: hangs").arg(QString::fromStdString(running_->cmd)));
            return;
        }
        connect(running_->timer.get(), &QTimer::timeout, this, [this] {
            // finishRunning() destroys running_ together with its step, so the reply and the extra
            // reply are read from this copy.
            const ScenarioStep step = *running_->step;
            finishRunning(step.reply ? *step.reply : usualReply(running_->command));
            if (step.extraReply) {
                // This timer is not tied to running_. With delayMs 200 and extraDelayMs 50 the
                // second reply comes about 250 ms after the start, even if another command is
                // running by then.
                QTimer::singleShot(static_cast<int>(step.extraDelayMs), this, [this, extra = *step.extraReply] {
                    log(QStringLiteral("extra reply"));
                    writeReply(extra);
                });
            }
        });
        running_->timer->start(static_cast<int>(step->delayMs));
        return;
    }
    if (running_->cmd == "read_pass") {
        beginIdleRead();
        return;
    }
    finishRunning(usualReply(running_->command));
}

void ReaderTool::beginIdleRead()
{
    if (readers().empty()) {
        finishRunning(errorReply("no_reader", "No reader found"));
        return;
    }
    const long long timeout = running_->command["timeout"].get<long long>();
    // idleReadMs can shorten the window but not extend it: with a timeout of 5000, 300 gives 300
    // and 9000 gives 5000.
    running_->windowMs = scenario_.idleReadMs ? std::min(*scenario_.idleReadMs, timeout) : timeout;
    connect(running_->timer.get(), &QTimer::timeout, this, &ReaderTool::pollIdleRead);
    // runNext() made the timer single-shot for scripted steps; polling needs it to repeat.
    running_->timer->setSingleShot(false);
    running_->timer->start(kPollStepMs);
    // The first look comes at once, not after 100 ms. Nothing may use running_ after this call,
    // since a hit clears it along with the timer.
    pollIdleRead();
}

void ReaderTool::pollIdleRead()
{
    // handleControl() calls this whenever a read is presented, even if no read_pass is running;
    // the read then stays in presented_ for a later one.
    if (!running_ || running_->cmd != "read_pass") {
        return;
    }
    // Presented reads come before a real card, and the window is tested last, so a card found on
    // the final poll still wins. A window of 250 ms ends at the poll near 300 ms.
    if (!presented_.empty()) {
        Json reply = std::move(presented_.front());
        presented_.pop_front();
        finishRunning(reply);
        return;
    }
    if (auto card = pcsc_.poll()) {
        writeStderr("ATR: " + card->atr);
        if (card->alreadyRead) {
            finishRunning(Json{{"status", "error"},
                               {"error", "card_parked"},
                               {"message", "Card still on the reader"},
                               {"atr", card->atr}});
        } else {
            finishRunning(Json{{"status", "ok"},
                               {"walletType", "physical"},
                               {"payload", card->uid},
                               {"atr", card->atr},
                               {"timestamp", QDateTime::currentMSecsSinceEpoch()}});
        }
        return;
    }
    if (running_->started.elapsed() >= running_->windowMs) {
        finishRunning(errorReply("timeout", "No card presented"));
    }
}

void ReaderTool::finishRunning(const Json& reply)
{
    if (!running_) {
        return;
    }
    // Scripted and presented reads count as successes too; statusReply() measures from this
    // moment.
    if (running_->cmd == "read_pass" && reply.value("status", "") == "ok") {
        lastSuccess_.emplace();
        lastSuccess_->start();
    }
    log(QStringLiteral("%1 -> %2")
            .arg(QString::fromStdString(running_->cmd),
                 QString::fromStdString(reply.value("status", std::string("?")))));
    // The reply is written after this reset, so it must not be a reference into running_.
    running_.reset();
    writeReply(reply);
    // The next command starts on a later turn, so that a reply never overtakes the one before it.
    QTimer::singleShot(0, this, &ReaderTool::runNext);
}

void ReaderTool::abortRunning()
{
    if (!running_) {
        return;
    }
    // The step's timer keeps running and delivers the reply later. This test precedes the one for
    // hang, so a step with both settings stays stuck.
    if (running_->step && running_->step->ignoreAbort) {
        log(QStringLiteral("%1: abort ignored").arg(QString::fromStdString(running_->cmd)));
        return;
    }
    // finishRunning() would write a reply, so a hung command is cleared by hand and the next start
    // scheduled here.
    if (running_->step && running_->step->hang) {
        log(QStringLiteral("%1: aborted without reply").arg(QString::fromStdString(running_->cmd)));
        running_.reset();
        QTimer::singleShot(0, this, &ReaderTool::runNext);
        return;
    }
    // An aborted read carries the same error code as an expired one; only the message tells them
    // apart.
    finishRunning(running_->cmd == "read_pass" ? errorReply("timeout", "Read aborted")
                                               : errorReply("aborted", "Command aborted"));
}

std::vector<std::string> ReaderTool::readers()
{
    // A missing list gives the virtual reader, while an explicit empty list gives none, so only
    // real readers remain. Scenario names come first and thus decide which one get_reader_info
    // describes.
    std::vector<std::string> names = scenario_.readers.value_or(std::vector<std::string>{kVirtualReader});
    for (auto& name : pcsc_.readerNames()) {
        names.push_back(std::move(name));
    }
    if (!names.empty()) {
        // Once true it is not reset, even if the readers disappear later.
        readerEverFound_ = true;
    }
    return names;
}

Json ReaderTool::statusReply()
{
    // Braced lists are evaluated in order, so readers() updates readerEverFound_ before the next
    // field reads it. The seconds are whole, 1999 ms giving 1, and stay -1 until a read succeeds.
    Json status{{"status", "ok"},
                {"readerPresent", !readers().empty()},
                {"readerEverFound", readerEverFound_},
                {"isPolling", running_ && running_->cmd == "read_pass"},
                {"secondsSinceLastSuccess", lastSuccess_ ? lastSuccess_->elapsed() / 1000 : -1},
                {"parked", false}};
    mergeInto(status, scenario_.status);
    return status;
}

Json ReaderTool::usualReply(const Json& command)
{
    const std::string cmd = command["cmd"].get<std::string>();
    if (cmd == "heartbeat") {
        // The uptime is a fraction of hours: 5,400,000 ms gives 1.5.
        return Json{{"status", "ok"},
                    {"uptimeHours", static_cast<double>(uptime_.elapsed()) / 3'600'000.0},
                    {"memoryMB", 12.5},
                    {"restartRecommended", false},
                    {"ltpkNvmWrites", ltpkWrites_},
                    {"ltpkNvmSkips", ltpkSkips_},
                    {"parked", false}};
    }
    if (cmd == "refresh") {
        return Json{{"status", "ok"}, {"refreshed", true}};
    }
    if (cmd == "list_readers") {
        return Json{{"status", "ok"}, {"readers", readers()}};
    }
    if (cmd == "get_reader_info") {
        const auto names = readers();
        if (names.empty()) {
            return errorReply("no_reader", "No reader found");
        }
        Json info{
            {"status", "ok"}, {"reader", names.front()}, {"firmware", "standin-1.0"}, {"supportsEmulation", false}};
        mergeInto(info, scenario_.readerInfo);
        return info;
    }
    if (cmd == "set_ltpk") {
        // insert() reports true only for a value not seen since the tool started. Sending the same
        // one twice gives nvmWrite true, then false, with one write and one skip counted.
        const bool fresh = loadedLtpks_.insert(command["encryptedLtpk"].get<std::string>()).second;
        ++(fresh ? ltpkWrites_ : ltpkSkips_);
        return Json{{"status", "ok"}, {"nvmWrite", fresh}};
    }
    if (cmd == "gen_encrypted_ltpk") {
        // A stand-in wrapping: a digest of the key material, never the key itself.
        const std::string material =
            command["kek"].get<std::string>() + command["iv"].get<std::string>() + command["ltpk"].get<std::string>();
        // Equal inputs give the same 64 digits, so passing the result to set_ltpk a second time
        // counts as a skip.
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(material), QCryptographicHash::Sha256).toHex().toUpper();
        return Json{{"status", "ok"}, {"encryptedLtpk", digest.toStdString()}};
    }
    if (cmd == "get_emulation_status") {
        return Json{{"status", "ok"}, {"wasRead", false}};
    }
    return Json{{"status", "ok"}};
}

void ReaderTool::handleControl(QLocalSocket* socket)
{
    // An incomplete line stays buffered in the socket until more data arrives.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        const Json message = Json::parse(line.toStdString(), nullptr, false);
        Json answer{{"ok", true}};
        if (message.is_object() && message.contains("present") && message["present"].is_object()) {
            Json reply{{"status", "ok"}};
            // Presented fields go over the default, so a status of "error" can be presented as
            // well.
            mergeInto(reply, message["present"]);
            if (!reply.contains("timestamp")) {
                reply["timestamp"] = QDateTime::currentMSecsSinceEpoch();
            }
            log(QStringLiteral("presented a %1 read").arg(QString::fromStdString(reply.value("walletType", "?"))));
            presented_.push_back(std::move(reply));
            // A waiting read is finished at once instead of at the next poll, and its reply goes
            // out before the answer on this socket.
            pollIdleRead();
        } else if (message.is_object() && message.contains("stderr") && message["stderr"].is_string()) {
            writeStderr(message["stderr"].get<std::string>());
        } else if (message.is_object() && message.contains("exit") && message["exit"].is_number_integer()) {
            // exitNow() does not return, so the answer at the end of the loop would never be sent.
            socket->write("{\"ok\":true}\n");
            socket->flush();
            exitNow(message["exit"].get<int>());
        } else {
            answer = Json{{"ok", false}, {"error", "expected present, stderr or exit"}};
        }
        socket->write(QByteArray::fromStdString(answer.dump()) + '\n');
        socket->flush();
    }
}

} // namespace kestrune
