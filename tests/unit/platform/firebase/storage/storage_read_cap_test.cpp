#include "platform/firebase/storage/firebase_storage.h"
#include "platform/firebase/storage/storage_error.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(StorageReadCap, AnObjectThatNeverEndsIsRefusedAtItsCapNotReadWhole)
{
    auto written = std::make_shared<qint64>(0);
    LoopbackHttpServer server([written](HttpRequest request) -> QCoro::Task<HttpResponse> {
        if (request.rawPath.endsWith("small.pdf")) {
            co_return HttpResponse::text(200, "%PDF-1.7", "application/pdf");
        }
        HttpResponse response;
        response.headers.set("Content-Type", "application/pdf");
        response.stream = [written](std::shared_ptr<HttpResponseStream> stream) {
            auto timer = new QTimer();
            timer->setInterval(1);
            QObject::connect(timer, &QTimer::timeout, timer, [stream, written, timer] {
                if (!stream->isOpen()) {
                    timer->deleteLater();
                } else if (stream->write(QByteArray(64 * 1024, '%'))) {
                    *written += 64 * 1024;
                }
            });
            timer->start();
        };
        co_return response;
    });
    ASSERT_TRUE(server.listen());
    storage::StorageSettings settings;
    settings.baseUrl = server.baseUrl().toString();
    settings.bucket = QStringLiteral("b");
    storage::FirebaseStorage storage(settings, []() -> QCoro::Task<std::string> { co_return std::string(); });

    EXPECT_EQ(test::runTask(storage.getData("invoices/small.pdf", 1024)), QByteArray("%PDF-1.7"));
    try {
        test::runTask(storage.getData("invoices/endless.pdf", 1024 * 1024));
        ADD_FAILURE() << "an endless object was taken";
    } catch (const storage::StorageError& error) {
        EXPECT_EQ(error.failureCode().value, "unknown");
    }
    EXPECT_LT(*written, 32 * 1024 * 1024) << "the object was read on past its cap";
}

} // namespace
} // namespace merovin
