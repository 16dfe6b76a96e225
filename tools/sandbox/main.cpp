// The local back end: one process answering the cloud services' REST APIs on 127.0.0.1.
#include "platform/http/loopback_server.h"
#include "tools/sandbox/firestore/read_counts.h"
#include "tools/sandbox/listen/listen_server.h"
#include "tools/sandbox/server/database_damaged_error.h"
#include "tools/sandbox/server/sandbox_app.h"
#include "tools/sandbox/server/serving_threads.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>

namespace {

// Shared by the signal handler and the event loop's polling timer.
std::atomic<bool> g_stopRequested{false};

// Sets a flag and nothing more, because a signal handler may interrupt any code and Qt's calls are
// not made to run there.
extern "C" void requestStop(int)
{
    g_stopRequested = true;
}

} // namespace

// Checks the options first, then builds the app and its services, then opens the ports and runs
// the event loop until a signal. The exit code is 2 for bad options, 3 for a damaged database, 1
// for any other failure to start, and 0 after a stop by signal.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local back end for the desk console"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data folder."), QStringLiteral("DIR"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed file for an empty data folder."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption projectOption(QStringLiteral("project"), QStringLiteral("Project id (token audience)."),
                                           QStringLiteral("ID"), QStringLiteral("merovin-sandbox"));
    const QCommandLineOption apiKeyOption(QStringLiteral("api-key"), QStringLiteral("Accepted identity API key."),
                                          QStringLiteral("KEY"));
    const QCommandLineOption searchAppOption(QStringLiteral("search-app-id"),
                                             QStringLiteral("Required search application id."), QStringLiteral("ID"));
    const QCommandLineOption searchKeyOption(QStringLiteral("search-api-key"),
                                             QStringLiteral("Required search API key."), QStringLiteral("KEY"));
    const QCommandLineOption iterationsOption(QStringLiteral("password-iterations"),
                                              QStringLiteral("PBKDF2 iterations of new password hashes."),
                                              QStringLiteral("N"));
    const QCommandLineOption listenPortOption(QStringLiteral("listen-port"),
                                              QStringLiteral("Port of the streaming Listen call (0: any free)."),
                                              QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption readersOption(
        QStringLiteral("read-threads"), QStringLiteral("Threads answering reads (default: one per processor, 2 to 8)."),
        QStringLiteral("N"));
    const QCommandLineOption aiDelayOption(QStringLiteral("ai-frame-delay-ms"),
                                           QStringLiteral("Pause between AI draft frames (default 400)."),
                                           QStringLiteral("MS"));
    const QCommandLineOption metaOption(QStringLiteral("meta-providers"),
                                        QStringLiteral("Social providers offered, comma-separated (default "
                                                       "instagram,facebook; empty: none)."),
                                        QStringLiteral("LIST"));
    const QCommandLineOption answerDelayOption(
        QStringLiteral("answer-delay-ms"),
        QStringLiteral("Hold every REST answer this long before sending it, as a distant service would (default 0)."),
        QStringLiteral("MS"));
    parser.addOptions({portOption, dataOption, seedOption, projectOption, apiKeyOption, searchAppOption,
                       searchKeyOption, iterationsOption, readersOption, listenPortOption, aiDelayOption, metaOption,
                       answerDelayOption});
    // Ends the process itself on --help or an unknown option, so the code below sees known options
    // only.
    parser.process(application);

    bool portOk = false;
    // Parsed as uint, so 70000 is still read as a number and refused by the range check, while
    // "-1" or "abc" fails the conversion. The later cast to quint16 relies on this check.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535 || parser.value(dataOption).isEmpty()) {
        std::fprintf(stderr, "usage: sandbox --port N --data DIR [--seed FILE]\n");
        return 2;
    }

    merovin::sandbox::SandboxOptions options;
    options.dataDirectory = parser.value(dataOption);
    options.projectId = parser.value(projectOption);
    // values() rather than value(): the option may be repeated to pass several keys.
    options.apiKeys = parser.values(apiKeyOption);
    options.searchApplicationId = parser.value(searchAppOption);
    options.searchApiKey = parser.value(searchKeyOption);
    // Without the option, the default in SandboxOptions stands. Negative numbers become 0.
    if (parser.isSet(aiDelayOption)) {
        options.aiFrameDelayMs = std::max(0, parser.value(aiDelayOption).toInt());
    }
    // isSet() tells an empty list, which switches the providers off, from a missing option, which
    // keeps the default. Empty parts are dropped, so "instagram,,facebook" gives two names.
    if (parser.isSet(metaOption)) {
        options.metaProviders = parser.value(metaOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    if (parser.isSet(iterationsOption)) {
        // The floor is 1000, so a value of 500 is raised to 1000 rather than refused.
        options.passwordIterations = std::max(1000, parser.value(iterationsOption).toInt());
    }

    int readers = merovin::sandbox::ServingThreads::defaultReaderThreads();
    if (parser.isSet(readersOption)) {
        bool readersOk = false;
        readers = parser.value(readersOption).toInt(&readersOk);
        // A count of 0 or a text that is no number ends the start here, unlike the two options
        // above that are clamped.
        if (!readersOk || readers < 1) {
            std::fprintf(stderr, "usage: sandbox --read-threads N (N at least 1)\n");
            return 2;
        }
    }

    int answerDelayMs = 0;
    if (parser.isSet(answerDelayOption)) {
        bool delayOk = false;
        answerDelayMs = parser.value(answerDelayOption).toInt(&delayOk);
        if (!delayOk || answerDelayMs < 0) {
            std::fprintf(stderr, "usage: sandbox --answer-delay-ms MS (MS at least 0)\n");
            return 2;
        }
    }

    // The last option check, still ahead of building SandboxApp, so a mistyped option ends the
    // process before the app exists.
    bool listenPortOk = false;
    const uint listenPort = parser.value(listenPortOption).toUInt(&listenPortOk);
    if (!listenPortOk || listenPort > 65535) {
        std::fprintf(stderr, "usage: sandbox --listen-port N (0 to 65535)\n");
        return 2;
    }

    // The order of these three matters: locals are destroyed in reverse, so on an early return
    // serving and listen go before the app they were built on.
    std::unique_ptr<merovin::sandbox::SandboxApp> sandbox;
    std::unique_ptr<merovin::sandbox::ListenServer> listen;
    std::unique_ptr<merovin::sandbox::ServingThreads> serving;
    try {
        sandbox = std::make_unique<merovin::sandbox::SandboxApp>(options);
        if (parser.isSet(seedOption)) {
            // Seeding comes before the read-ahead and before the Listen server and the serving
            // threads are built, so none of them starts ahead of the seed data.
            sandbox->seedIfEmpty(parser.value(seedOption));
        }
        // The first report finds its account read, or being read, rather than reading it then.
        sandbox->readAnalyticsAhead(options.dataDirectory);
        listen = std::make_unique<merovin::sandbox::ListenServer>(*sandbox, options);
        // The admin operation below keeps this raw pointer, which is valid only while listen
        // lives. The shutdown at the end therefore stops the REST server and the serving threads
        // before it resets listen.
        merovin::sandbox::ListenEvaluator* evaluator = &listen->evaluator();
        // {"forget": true}: the documents behind the resume tokens handed out are forgotten as well.
        sandbox->admin().addOperation(QStringLiteral("dropListenStreams"), [evaluator](const merovin::Json& body) {
            // A body that is not an object, such as null, counts as "forget": false, so the
            // streams are dropped and the tokens stay remembered.
            evaluator->dropStreams(body.is_object() && body.value("forget", false));
            return merovin::HttpResponse::json(200, merovin::Json::object());
        });
        // Documents returned per caller and transport, or with {"requests": true} requests per caller and
        // target; {"clear": true} starts again from nothing.
        sandbox->admin().addOperation(QStringLiteral("readCounts"), [](const merovin::Json& body) {
            auto& counts = merovin::sandbox::ReadCounts::instance();
            const bool requests = body.is_object() && body.value("requests", false);
            // The snapshot is taken before the clear below, so one call can return the counts and
            // reset them.
            merovin::Json answer = requests ? counts.requestSnapshot() : counts.snapshot();
            if (body.is_object() && body.value("clear", false)) {
                counts.clear();
            }
            return merovin::HttpResponse::json(200, answer);
        });
        serving = std::make_unique<merovin::sandbox::ServingThreads>(*sandbox, options, readers);
    } catch (const merovin::sandbox::DatabaseDamagedError& error) {
        std::fprintf(stderr, "sandbox: %s\n", error.what());
        return 3;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sandbox: %s\n", error.what());
        return 1;
    }

    merovin::LoopbackServerOptions serverOptions;
    // 64 MiB, which is 67,108,864 bytes.
    serverOptions.maxRequestBytes = 64 * 1024 * 1024;
    merovin::LoopbackHttpServer server(
        [&serving, answerDelayMs](merovin::HttpRequest request) -> QCoro::Task<merovin::HttpResponse> {
            merovin::HttpResponse answer = co_await serving->handle(std::move(request));
            // Each answer waits on its own (answers in flight together arrive together, as over a long line), on a
            // precise timer: a coarse one may add a twentieth to every answer.
            if (answerDelayMs > 0) {
                QTimer holding;
                holding.setTimerType(Qt::PreciseTimer);
                holding.setSingleShot(true);
                // Started before the wait is set up, since a timer that is not running has no
                // timeout to wait for. The coroutine only suspends, so the event loop goes on with
                // other requests meanwhile.
                holding.start(answerDelayMs);
                QCoro::Task<> held = qCoro(holding).waitForTimeout();
                co_await std::move(held);
            }
            co_return answer;
        },
        serverOptions);
    if (!server.listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "sandbox: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // Read only after listen(), because with port 0 the real port is not known earlier.
    const QString baseUrl = server.baseUrl().toString();
    sandbox->setBaseUrl(baseUrl);

    // Installed before the addresses are printed, so a parent process that reads them and sends
    // SIGTERM at once still gets an orderly stop.
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &application, [] {
        if (g_stopRequested) {
            QCoreApplication::quit();
        }
    });
    // A signal is noticed within about 50 ms, on the event loop, where quit() may be called.
    stopWatch.start(50);

    // Started before anything is printed, so the two lines appear only once both ports are open
    // and port() holds the real number.
    if (!listen->start(static_cast<int>(listenPort))) {
        std::fprintf(stderr, "sandbox: cannot serve the Listen call on port %u\n", listenPort);
        return 1;
    }

    // The REST base URL, then the Listen call's address.
    std::printf("%s\n", qPrintable(baseUrl));
    std::printf("listen 127.0.0.1:%d\n", listen->port());
    // Piped output is buffered in blocks, and exec() does not return until the stop, so without
    // the flush a parent process would wait for the addresses.
    std::fflush(stdout);
    const int code = QCoreApplication::exec();
    // Shutdown runs from the outside in: no new requests, then the serving threads, then the
    // Listen streams. The app goes last, when main returns.
    server.stop();
    serving.reset();
    listen.reset();
    return code;
}
