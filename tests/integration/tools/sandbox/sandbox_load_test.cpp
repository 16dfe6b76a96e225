/*
 * Measures whether a cheap read is held up while the sandbox hashes the passwords of eight new
 * accounts. An anonymous account is signed up first, which gives a token for the read; then the
 * eight sign-ups start together and the read follows shortly after. Each exchange has its own
 * connection and takes its times from one shared clock. The read must take less than half as long
 * as the fastest sign-up.
 */
#include "platform/json/json.h"
#include "tests/support/sandbox_process.h"

#include <QCoroAbstractSocket>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// Handed to the sandbox at its start. The comparison needs hashing that costs enough time to stand
// out against a plain read.
constexpr int kProductionPasswordIterations = 210000;

// Both times come from the same clock. After a failed connect the raw answer is empty and the
// latency is 0, so check the answer before trusting the time.
struct TimedAnswer {
    QByteArray raw;
    qint64 sentMs = 0;
    qint64 answeredMs = 0;
    qint64 latencyMs() const { return answeredMs - sentMs; }
};

// Sends one request on its own connection and reads the answer until the server closes; times on `clock`.
QCoro::Task<TimedAnswer> timedExchange(quint16 port, QByteArray request, const QElapsedTimer* clock)
{
    TimedAnswer answer;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!socket.waitForConnected(2000)) {
        co_return answer;
    }
    // Taken after the connect, so the latency leaves out the time to set up the connection.
    answer.sentMs = clock->elapsed();
    socket.write(request);
    // Sends the bytes now instead of when the event loop next turns, which keeps sentMs close to
    // the real start.
    socket.flush();
    while (socket.state() == QAbstractSocket::ConnectedState) {
        // Returns when data arrives, when the server closes or after 20 seconds, a limit that
        // leaves room for slow hashing.
        const bool ready = co_await qCoro(socket).waitForReadyRead(20000);
        answer.raw += socket.readAll();
        if (!ready) {
            break;
        }
    }
    answer.raw += socket.readAll();
    // Taken by the coroutine itself as soon as its answer is complete, so it does not matter how
    // late the test collects the result.
    answer.answeredMs = clock->elapsed();
    co_return answer;
}

QByteArray post(quint16 port, const QByteArray& target, const Json& body)
{
    // Serialised first, because Content-Length needs the size in bytes.
    const QByteArray bytes = toBytes(body);
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(bytes.size()) + "\r\n\r\n" + bytes;
}

QByteArray getWithToken(quint16 port, const QByteArray& target, const QByteArray& idToken)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nAuthorization: Bearer " +
           idToken + "\r\nConnection: close\r\n\r\n";
}

Json bodyOf(const TimedAnswer& answer)
{
    // A body that cannot be parsed becomes an empty object, so value() falls back to its default.
    return parseJson(answer.raw.mid(answer.raw.indexOf("\r\n\r\n") + 4)).value_or(Json::object());
}

bool answered200(const TimedAnswer& answer)
{
    return answer.raw.startsWith("HTTP/1.1 200 ");
}

TEST(SandboxUnderLoad, APlainReadStaysQuickWhileEightAccountsSignUp)
{
    if (!qEnvironmentVariableIsEmpty("MEROVIN_TEST_BACKEND_URL")) {
        GTEST_SKIP() << "runs against the sandbox process only";
    }
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.passwordIterations = kProductionPasswordIterations;
    ASSERT_TRUE(sandbox.start(options)) << sandbox.errorString().toStdString();
    const auto port = static_cast<quint16>(QUrl(sandbox.baseUrl()).port());
    const QByteArray signUp = "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + sandbox.apiKey().toLatin1();
    QElapsedTimer clock;
    // Started before the first exchange, as an elapsed time means nothing on a clock that has not
    // been started.
    clock.start();
    // An anonymous account (no password to hash) reads its own user document.
    const TimedAnswer anonymous = QCoro::waitFor(timedExchange(port, post(port, signUp, Json::object()), &clock));
    ASSERT_TRUE(answered200(anonymous)) << anonymous.raw.toStdString();
    const Json session = bodyOf(anonymous);
    // Built ahead of the load, so that only the exchange itself falls into the measured time.
    const QByteArray read = getWithToken(port,
                                         "/v1/projects/merovin-sandbox/databases/(default)/documents/users/" +
                                             QByteArray::fromStdString(session.value("localId", "")),
                                         QByteArray::fromStdString(session.value("idToken", "")));

    std::vector<QCoro::Task<TimedAnswer>> signUps;
    for (int i = 0; i < 8; ++i) {
        const Json body = {{"email", "load" + std::to_string(i) + "@example.com"},
                           {"password", "secret-pass"},
                           {"returnSecureToken", true}};
        // A QCoro task runs at once up to its first wait, so a sign-up is already sent when it
        // enters the vector. The addresses load0 to load7 differ, so none clashes with another
        // account.
        signUps.push_back(timedExchange(port, post(port, signUp, body), &clock));
    }
    // The read goes out once the sign-ups are being hashed.
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(20)));
    // Waiting here turns the event loop, so the sign-ups go on being served and timed meanwhile.
    const TimedAnswer readAnswer = QCoro::waitFor(timedExchange(port, read, &clock));
    // -1 stands for no sign-up seen yet.
    qint64 fastestSignUpMs = -1;
    for (auto& task : signUps) {
        const TimedAnswer answer = QCoro::waitFor(std::move(task));
        EXPECT_TRUE(answered200(answer)) << answer.raw.toStdString();
        // The fastest one is the strictest yardstick: with a fastest sign-up of 100 ms the read
        // must stay below 50 ms.
        if (fastestSignUpMs < 0 || answer.latencyMs() < fastestSignUpMs) {
            fastestSignUpMs = answer.latencyMs();
        }
    }
    // The test never writes this user document, so 404 is the right answer and shows that the read
    // was really handled.
    EXPECT_TRUE(readAnswer.raw.startsWith("HTTP/1.1 404 ")) << readAnswer.raw.toStdString();
    // The bound is relative to the hash time, so that a slow machine slows both sides alike.
    EXPECT_LT(readAnswer.latencyMs() * 2, fastestSignUpMs)
        << "read " << readAnswer.latencyMs() << " ms, fastest sign-up " << fastestSignUpMs << " ms";
}

} // namespace
} // namespace merovin
