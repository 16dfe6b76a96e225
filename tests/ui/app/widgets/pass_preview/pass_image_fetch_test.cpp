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
    ImageHost() { EXPECT_TRUE(server_.listen()); }
    QString url(const char* path) const { return server_.baseUrl().toString() + QString::fromLatin1(path); }

    bool up = false;
    int requests = 0;

private:
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        ++requests;
        HttpResponse response;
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
    const auto settle = [&](int requests) {
        preview.grab();
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.requests >= requests; }, 5000));
        QTest::qWait(50);
        return preview.grab().toImage().pixelColor(centre);
    };
    const QColor down = settle(1);
    EXPECT_NE(down, QColor(0, 120, 255));
    host.up = true;
    preview.setInputs(inputs);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return preview.grab().toImage().pixelColor(centre) == QColor(0, 120, 255); }, 5000));
    EXPECT_EQ(host.requests, 2);
}

} // namespace
} // namespace merovin
