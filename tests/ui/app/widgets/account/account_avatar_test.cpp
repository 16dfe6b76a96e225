#include "app/navigation/context/app_context.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/widgets/account/account_avatar.h"
#include "platform/http/loopback_server.h"
#include "tests/support/event_pump.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace merovin {
namespace {

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

template <typename Predicate>
bool waitFor(Predicate done)
{
    for (int i = 0; i < 200 && !done(); ++i) {
        QTest::qWait(10);
    }
    return done();
}

TEST(AccountAvatarTest, ThePhotoIsFetchedOnceShownThroughTheContextsClients)
{
    const QByteArray png = pngBytes();
    int served = 0;
    LoopbackHttpServer photos([&](HttpRequest) -> QCoro::Task<HttpResponse> {
        ++served;
        co_return HttpResponse::text(200, png, "image/png");
    });
    ASSERT_TRUE(photos.listen());
    const QString url = photos.baseUrl().toString() + QStringLiteral("/photo.png");

    {
        QWidget alone;
        auto* avatar = new AccountAvatar(url, QStringLiteral("A"), 16, &alone);
        alone.show();
        test::drainEvents();
        EXPECT_FALSE(avatar->showsPhoto());
    }
    EXPECT_EQ(served, 0) << "without a context nothing is asked for";

    AppContext context;
    context.clients = std::make_shared<CloudClients>(FirebaseApp::instance());
    QWidget window;
    context.attach(&window);
    // Made before it has a parent, as the screens make theirs.
    auto* avatar = new AccountAvatar(url, QStringLiteral("A"), 16);
    (new QVBoxLayout(&window))->addWidget(avatar);
    test::drainEvents();
    EXPECT_EQ(served, 0) << "nothing before it is shown";
    window.show();
    ASSERT_TRUE(waitFor([&] { return avatar->showsPhoto(); }));
    window.hide();
    window.show();
    test::drainEvents();
    EXPECT_EQ(served, 1);
}

} // namespace
} // namespace merovin
