#include "app/services/cloud/firestore_cache_guard.h"
#include "app/services/cloud/firestore_client_cache_control.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// Runs a task to its end and gives its error text ("" when it succeeded).
QCoro::Task<std::string> outcomeOf(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return std::string(error.what());
    }
    co_return std::string();
}

// The client with its cache in a temporary folder; no request reaches a server here.
class ClientCacheControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        firestore::FirestoreSettings settings;
        settings.baseUrl = QStringLiteral("http://127.0.0.1:9");
        settings.cacheFolder = folder_.path();
        client_ = std::make_shared<firestore::Firestore>(settings, []() -> QCoro::Task<std::string> { co_return "t"; });
    }

    QTemporaryDir folder_;
    std::shared_ptr<firestore::Firestore> client_;
};

TEST_F(ClientCacheControl, ProbeReadsTheCacheOnlyAndTheHeldLockIsSeen)
{
    FirestoreClientCacheControl control(client_);
    ASSERT_EQ(control.lockFile(), QDir(folder_.path()).filePath(QStringLiteral("LOCK")));
    EXPECT_FALSE(FirestoreCacheGuard::isHeldByAnotherProcess(*control.lockFile()));

    // The probe document is not in the cache: the read comes back with the cache's answer.
    const std::string probe =
        QCoro::waitFor(outcomeOf(control.readFromCache(QStringLiteral("desktop_cache_probe/probe"))));
    EXPECT_NE(probe.find("from cache"), std::string::npos) << probe;

    // The client now holds its cache, which the lock test reports as held.
    EXPECT_TRUE(FirestoreCacheGuard::isHeldByAnotherProcess(*control.lockFile()));
    EXPECT_EQ(QCoro::waitFor(outcomeOf(control.clearPersistence())), "");
    EXPECT_EQ(client_->pendingWriteCount(), 0u);
}

TEST_F(ClientCacheControl, ClearingKeepsWritesNotYetSent)
{
    FirestoreClientCacheControl control(client_);
    // The server cannot be reached: the write waits in the outbox.
    const std::string written = QCoro::waitFor(outcomeOf(client_->doc("members/m1").set(firestore::Map{})));
    ASSERT_EQ(written, "");
    ASSERT_EQ(client_->pendingWriteCount(), 1u);
    EXPECT_EQ(QCoro::waitFor(outcomeOf(control.clearPersistence())), "");
    EXPECT_EQ(client_->pendingWriteCount(), 1u);
}

TEST_F(ClientCacheControl, APathThatNamesNoDocumentIsRefused)
{
    FirestoreClientCacheControl control(client_);
    EXPECT_NE(QCoro::waitFor(outcomeOf(control.readFromCache(QStringLiteral("only_a_collection")))), "");
}

TEST_F(ClientCacheControl, OutlivingTheClientRefusesInsteadOfReachingIt)
{
    FirestoreClientCacheControl control(client_);
    ASSERT_TRUE(control.lockFile().has_value());
    client_.reset(); // the clients are dropped at quit and between tests

    EXPECT_EQ(control.lockFile(), std::nullopt);
    EXPECT_NE(QCoro::waitFor(outcomeOf(control.clearPersistence())).find("closed"), std::string::npos);
    EXPECT_NE(
        QCoro::waitFor(outcomeOf(control.readFromCache(QStringLiteral("desktop_cache_probe/probe")))).find("closed"),
        std::string::npos);
}

} // namespace
} // namespace merovin
