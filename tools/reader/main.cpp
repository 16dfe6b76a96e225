// Stand-in for the contactless reader tool: JSON lines on standard input and output.
#include "control_socket_path.h"
#include "reader_tool.h"
#include "scenario.h"
#include "tap_client.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

// A raw string, so the quotes in the JSON examples need no escapes. It is printed with fputs, not
// as a format string.
const char* const kHelp = R"(kestrune_cli: stand-in for the contactless reader tool.

Usage:
  kestrune_cli --parent-pid=N     run as the reader tool of process N (exits when N is gone)
  kestrune_cli --tap [--apple|--google|--card|--phone] VALUE
                                  present one read to the running tool (default: an Apple pass)
  kestrune_cli --help

Standard input takes one JSON command per line; standard output carries the ready line and the replies,
standard error the diagnostic lines.

Environment:
  KESTRUNE_SCENARIO        path of a scenario file (JSON) of timed outcomes; see README.md
  KESTRUNE_CONTROL_SOCKET  path of the control socket (default: kestrune_cli.sock in the runtime folder)
  KESTRUNE_CLI_LOG         path of the tool's own log (default: kestrune_cli.log in the Merovin log folder)

Control socket: one JSON object per line, answered with {"ok":true} or {"ok":false,"error":...}:
  {"present":{"walletType":"apple","payload":"..."}}   the next read answers this (any reply fields)
  {"stderr":"..."}                                    writes the line on standard error
  {"exit":N}                                          the tool exits with code N
)";

} // namespace

// Help and tap requests return before any tool is created. A bad command line or an unusable
// scenario ends with 2; otherwise the exit code comes from the tap client or the event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    // Help wins wherever it stands, even after --tap.
    if (arguments.contains(QStringLiteral("--help"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // --tap counts only in first place; anywhere later it reaches the loop below and is refused as
    // unknown.
    if (!arguments.isEmpty() && arguments.front() == QStringLiteral("--tap")) {
        return kestrune::runTapClient(arguments.mid(1));
    }
    // Zero means that no process id was given. The loop refuses zero and negative values itself,
    // so the later test for 0 can only find a missing option.
    long long parentPid = 0;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QStringLiteral("--parent-pid="))) {
            bool ok = false;
            // 13 is the length of "--parent-pid=". The ok flag turns false for an empty,
            // non-numeric or overflowing number.
            parentPid = argument.mid(13).toLongLong(&ok);
            if (!ok || parentPid <= 0) {
                std::fprintf(stderr, "kestrune_cli: bad --parent-pid\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "kestrune_cli: unknown argument %s (see --help)\n", qPrintable(argument));
            return 2;
        }
    }
    if (parentPid == 0) {
        std::fprintf(stderr, "kestrune_cli: --parent-pid=N is required (see --help)\n");
        return 2;
    }

    // Stays as default-constructed when KESTRUNE_SCENARIO is unset or empty. A path that is set
    // but cannot be opened or parsed ends the program before the tool starts.
    kestrune::Scenario scenario;
    const QString scenarioPath = qEnvironmentVariable("KESTRUNE_SCENARIO");
    if (!scenarioPath.isEmpty()) {
        QFile file(scenarioPath);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kestrune_cli: cannot read the scenario %s\n", qPrintable(scenarioPath));
            return 2;
        }
        std::string error;
        auto parsed = kestrune::parseScenario(file.readAll().toStdString(), &error);
        if (!parsed) {
            std::fprintf(stderr, "kestrune_cli: bad scenario: %s\n", error.c_str());
            return 2;
        }
        scenario = std::move(*parsed);
    }

    kestrune::ReaderTool tool(std::move(scenario), parentPid, kestrune::controlSocketPath());
    tool.start();
    // Standard input is read on its own thread; each line is handled on the main thread.
    std::thread([&tool] {
        // getline blocks until input arrives, which on the main thread would stall the event loop.
        std::string line;
        while (std::getline(std::cin, line)) {
            // The line is copied into the call, because this thread overwrites its own string
            // before the main thread may have handled it. Queued calls to the tool run in the
            // order they were posted.
            QMetaObject::invokeMethod(
                &tool, [&tool, line] { tool.handleLine(line); }, Qt::QueuedConnection);
        }
        // End of input goes through the same queue, so it is handled after the lines read before
        // it.
        QMetaObject::invokeMethod(
            &tool, [&tool] { tool.handleInputClosed(); }, Qt::QueuedConnection);
    }).detach();
    // The queued calls are delivered by this event loop; lines read earlier wait until it runs.
    return app.exec();
}
