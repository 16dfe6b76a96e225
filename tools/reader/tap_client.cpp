/*
 * Sends one read to the running reader tool over its local socket and turns the outcome into an
 * exit code. The options settle the wallet type, one JSON line carries the request, and one line
 * is read back as the answer. Wrong usage gives 2; a missing, silent or refusing tool gives 1.
 */
#include "tap_client.h"

#include "control_socket_path.h"
#include "scenario.h"

#include <QLocalSocket>
#include <cstdio>

namespace kestrune {

int runTapClient(const QStringList& arguments)
{
    std::string walletType = "apple";
    bool phone = false;
    QString value;
    // Later arguments win: of two values the last is sent.
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--apple")) {
            walletType = "apple";
        } else if (argument == QStringLiteral("--google")) {
            walletType = "google";
        } else if (argument == QStringLiteral("--card")) {
            walletType = "physical";
        } else if (argument == QStringLiteral("--phone")) {
            walletType = "physical";
            phone = true;
        } else if (argument.startsWith(QStringLiteral("--"))) {
            std::fprintf(stderr, "tap: unknown option %s\n", qPrintable(argument));
            return 2;
        } else {
            value = argument;
        }
    }
    if (value.isEmpty()) {
        std::fprintf(stderr, "tap: give the value to present\n");
        return 2;
    }
    Json present{{"walletType", walletType}, {"payload", value.toStdString()}};
    // `--phone --google X` sends no isPhone, although phone is still set from the first option.
    if (walletType == "physical") {
        present["isPhone"] = phone;
    }
    QLocalSocket socket;
    socket.connectToServer(controlSocketPath());
    if (!socket.waitForConnected(2000)) {
        std::fprintf(stderr, "tap: no reader tool listens on %s\n", qPrintable(controlSocketPath()));
        return 1;
    }
    socket.write(QByteArray::fromStdString(Json{{"present", present}}.dump()) + '\n');
    socket.flush();
    if (!socket.waitForReadyRead(2000)) {
        std::fprintf(stderr, "tap: the reader tool did not answer\n");
        return 1;
    }
    // With exceptions off, unreadable text gives a discarded value, which is no object and so
    // counts as refused.
    const Json answer = Json::parse(socket.readLine().toStdString(), nullptr, false);
    if (!answer.is_object() || !answer.value("ok", false)) {
        std::fprintf(stderr, "tap: refused\n");
        return 1;
    }
    return 0;
}

} // namespace kestrune
