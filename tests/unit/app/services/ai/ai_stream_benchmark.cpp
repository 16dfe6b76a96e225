/*
 * Prints two measurements for the AI event stream: how fast the decoder and frame parser work
 * through a large buffer, and how long one small event takes over a loopback server. The speed and
 * latency figures have no limits. What can fail is the count of events, which must not depend on
 * the chunk size, and the server's start.
 */
#include "app/models/ai_draft_events.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/http/sse_decoder.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// About 5 MB of progress frames, each a JSON object of about 1 KiB with text to skip through.
QByteArray fiveMegabytes()
{
    const QByteArray filler(900, 'x');
    QByteArray stream;
    // Each frame is 947 bytes, so the loop stops after 5537 frames, at the first size that reaches
    // 5 MiB.
    for (int i = 0; stream.size() < 5 * 1024 * 1024; ++i) {
        stream +=
            "data: {\"type\":\"looking\",\"images\":" + QByteArray::number(i % 7) + ",\"note\":\"" + filler + "\"}\n\n";
    }
    return stream;
}

// Decodes and parses `stream` in chunks of `size`; the events found.
int decodeInChunks(const QByteArray& stream, qsizetype size)
{
    // One decoder serves all chunks, because a frame may be split between them; with 1-byte chunks
    // every frame is.
    SseDecoder decoder;
    int events = 0;
    const auto take = [&events](const QStringList& frames) {
        for (const QString& frame : frames) {
            events += parseAiDraftFrame(frame).has_value() ? 1 : 0;
        }
    };
    for (qsizetype at = 0; at < stream.size(); at += size) {
        // The last chunk is usually shorter, and sliced() must not reach past the end, hence the
        // min.
        take(decoder.feed(QByteArrayView(stream).sliced(at, std::min(size, stream.size() - at))));
    }
    take(decoder.finish());
    return events;
}

// Measures, without judging, decoding 5 MB in 1-byte and 16 KiB chunks, and the time from a frame's first
// byte leaving a loopback server to its event in the client; prints the figures.
TEST(AiStreamBenchmark, DecodingFiveMegabytesAndFirstByteToFirstEvent)
{
    const QByteArray stream = fiveMegabytes();
    // Negative means no earlier pass to compare with; the 16 KiB pass must find as many events as
    // the 1-byte pass.
    int expected = -1;
    for (const qsizetype size : {qsizetype(1), qsizetype(16 * 1024)}) {
        QElapsedTimer timer;
        timer.start();
        const int events = decodeInChunks(stream, size);
        // At least 1 ms, because the rate below divides by this value.
        const qint64 ms = std::max<qint64>(1, timer.elapsed());
        std::printf("decoding %.1f MB in %lld-byte chunks: %lld ms (%.1f MB/s), %d events\n", stream.size() / 1048576.0,
                    static_cast<long long>(size), static_cast<long long>(ms), stream.size() / 1048576.0 / (ms / 1000.0),
                    events);
        if (expected >= 0) {
            EXPECT_EQ(events, expected);
        }
        expected = events;
    }

    // Server and client read the same clock, so their times can be subtracted directly.
    QElapsedTimer clock;
    clock.start();
    auto sentAt = std::make_shared<qint64>(0);
    LoopbackHttpServer server([sentAt, &clock](HttpRequest) -> QCoro::Task<HttpResponse> {
        HttpResponse response;
        response.headers.set("Content-Type", "text/event-stream");
        // Runs for each request and notes the time just before the first write, replacing the time
        // of the previous run.
        response.stream = [sentAt, &clock](std::shared_ptr<HttpResponseStream> out) {
            *sentAt = clock.nsecsElapsed();
            out->write("data: {\"type\":\"reading_site\"}\n\n");
            out->finish();
        };
        co_return response;
    });
    ASSERT_TRUE(server.listen());
    HttpClient client(server.baseUrl());
    std::vector<qint64> latencies;
    for (int run = 0; run < 50; ++run) {
        qint64 eventAt = 0;
        test::runTask(client.events(jsonCall("POST", client.url({"draft"}), Json::object()), [&](const QString& frame) {
            // Takes the time of the first frame that parses to an event and ignores later ones;
            // parsing is part of the measured time.
            if (eventAt == 0 && parseAiDraftFrame(frame)) {
                eventAt = clock.nsecsElapsed();
            }
        }));
        // Nanoseconds to microseconds.
        latencies.push_back((eventAt - *sentAt) / 1000);
    }
    // Sorting makes the positions below percentiles: with 50 runs the median is index 25 and the
    // p95 is index 47, since 50 * 95 / 100 is 47 in whole numbers.
    std::sort(latencies.begin(), latencies.end());
    std::printf("first byte to first event over loopback: median %lld us, p95 %lld us\n",
                static_cast<long long>(latencies[latencies.size() / 2]),
                static_cast<long long>(latencies[latencies.size() * 95 / 100]));
}

} // namespace
} // namespace merovin
