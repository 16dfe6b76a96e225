/*
 * Runs the pass image fetch and the preview that uses it against real HTTP servers on the loopback
 * address. The first two tests drive fetchPassImage directly: its bytes, its error on a bad
 * status, and its stop at the upload limit. The last one wires the same fetch into a PassDepiction
 * through PassDepictionSources, so a request travels from painting, through the source and
 * HttpClient, to the host and back into a later paint. The host's up switch and request count let
 * a test change the answer midway and prove how often it was asked.
 */
#include "app/models/upload_rules.h"
#include "app/services/templates/pass_image_fetch.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;

QByteArray bluePng()
{
    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(QColor(0, 120, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An image host on 127.0.0.1 that answers 503 until it is switched on.
class ImageHost {
public:
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // A failed listen is therefore reported while the test runs on.
    ImageHost() { EXPECT_TRUE(server_.listen()); }
    QString url(const char* path) const { return server_.baseUrl().toString() + QString::fromLatin1(path); }

    bool up = false;
    int requests = 0;

private:
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        ++requests;
        HttpResponse response;
        // Being down wins over the path: while up is false even /hero.png gets 503, and afterwards
        // only other paths get 404.
        if (!up || !request.target.startsWith("/hero.png")) {
            response.status = up ? 404 : 503;
            co_return response;
        }
        response.headers.set("Content-Type", "image/png");
        response.body = bluePng();
        co_return response;
    }};
};

TEST(PassImageFetch, ReturnsTheBytesAndFailsOnAnyErrorStatus)
{
    ImageHost host;
    HttpClient http;
    EXPECT_THROW(runTask(fetchPassImage(http, host.url("/hero.png"))), HttpError);
    host.up = true;
    EXPECT_EQ(runTask(fetchPassImage(http, host.url("/hero.png"))), bluePng());
    EXPECT_THROW(runTask(fetchPassImage(http, host.url("/other.png"))), HttpError);
}

TEST(PassImageFetch, AnIconWhoseBodyNeverEndsStopsAtTheUploadLimit)
{
    // Shared, because the handler, the stream callback and the timer's slot each hold a copy and
    // may run at different times.
    auto written = std::make_shared<qint64>(0);
    LoopbackHttpServer endless([written](HttpRequest) -> QCoro::Task<HttpResponse> {
        HttpResponse response;
        response.headers.set("Content-Type", "image/png");
        response.stream = [written](std::shared_ptr<HttpResponseStream> stream) {
            auto timer = new QTimer();
            // Paced, so what is counted is what the client could take.
            timer->setInterval(1);
            QObject::connect(timer, &QTimer::timeout, timer, [stream, written, timer] {
                // The timer has no parent, so it must delete itself once the client has closed the
                // stream. Only blocks that write accepted are counted.
                if (!stream->isOpen()) {
                    timer->deleteLater();
                } else if (stream->write(QByteArray(64 * 1024, 'x'))) {
                    *written += 64 * 1024;
                }
            });
            timer->start();
        };
        co_return response;
    });
    ASSERT_TRUE(endless.listen());
    HttpClient http;
    try {
        runTask(fetchPassImage(http, endless.baseUrl().toString() + QStringLiteral("/icon.png")));
        ADD_FAILURE() << "an endless icon was taken";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::tooLarge);
    }
    // The host counts what it wrote, not what the client read, so 32 MiB is allowed for data still
    // in buffers.
    EXPECT_LT(*written, kMaxTemplateUploadBytes + 32 * 1024 * 1024) << "the host was read on past the limit";
}

TEST(PassImageFetch, PreviewShowsThePlaceholderWhileTheHostIsDownThenTheImage)
{
    ImageHost host;
    HttpClient http;
    PassImageCache cache;
    PassDepictionSources sources;
    sources.cache = &cache;
    sources.fetch = [&http](QString url) { return fetchPassImage(http, std::move(url)); };
    PassDepictionInputs inputs;
    inputs.draft.subtype = LoyaltySubtype::points;
    inputs.heroUrl = host.url("/hero.png");
    PassDepiction preview(inputs, sources);
    preview.resize(420, preview.heightForWidth(420));
    const QPoint centre = preview.scene(420).rect(QStringLiteral("preview-banner")).value().center().toPoint();
    // Painting is what starts the fetch, so the first grab triggers it. The request count shows
    // only that the host was asked, hence the extra 50 ms for the answer to arrive before the
    // second grab is sampled.
    const auto settle = [&](int requests) {
        preview.grab();
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.requests >= requests; }, 5000));
        QTest::qWait(50);
        return preview.grab().toImage().pixelColor(centre);
    };
    const QColor down = settle(1);
    EXPECT_NE(down, QColor(0, 120, 255));
    host.up = true;
    // The inputs are unchanged, yet setting them again makes the preview retry the failed image.
    preview.setInputs(inputs);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return preview.grab().toImage().pixelColor(centre) == QColor(0, 120, 255); }, 5000));
    EXPECT_EQ(host.requests, 2);
}

} // namespace
} // namespace merovin
