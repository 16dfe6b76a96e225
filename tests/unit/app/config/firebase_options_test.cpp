#include "app/config/deployment_settings.h"
#include "app/config/firebase_options.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(FirebaseOptions, TheBackEndComesFromTheVariableOrStaysLocal)
{
    const QString local = QStringLiteral("http://127.0.0.1:8080");
    const struct {
        const char* value;
        QString expected;
    } cases[] = {
        {"", local},
        {"http://127.0.0.1:43123", QStringLiteral("http://127.0.0.1:43123")},
        {" http://127.0.0.1:43123/ ", QStringLiteral("http://127.0.0.1:43123")},
        {"https://backend.example:8443", QStringLiteral("https://backend.example:8443")},
        {"127.0.0.1:43123", local},
        {"ftp://127.0.0.1:21", local},
        {"http://user:pass@127.0.0.1:1", local},
        {"http://127.0.0.1:1/?x=1", local},
        {"not a url", local},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirebaseOptions::backendUrlFrom(QString::fromUtf8(c.value)), c.expected) << c.value;
    }
}

TEST(FirebaseOptions, TheBuildsOptionsNameTheProject)
{
    if (DeploymentSettings::build().isDeployment()) {
        GTEST_SKIP() << "this build names a deployment; the service hosts test checks its options";
    }
    qunsetenv(FirebaseOptions::kBackendUrlVariable);
    const FirebaseOptions options = FirebaseOptions::fromEnvironment();
    EXPECT_EQ(options.projectId, QStringLiteral("merovin-sandbox"));
    EXPECT_EQ(options.storageBucket, QStringLiteral("merovin-sandbox.appspot.com"));
    EXPECT_EQ(options.backendUrl, QStringLiteral("http://127.0.0.1:8080"));
}

TEST(FirebaseOptions, ListenersStreamFromThePublicHostOrTheSandboxThatSaysWhere)
{
    FirebaseOptions options;
    EXPECT_EQ(options.firestoreListenAddress(), QStringLiteral("firestore.googleapis.com:443"));
    options.backendUrl = QStringLiteral("http://127.0.0.1:43123");
    EXPECT_EQ(options.firestoreListenAddress(), QString()); // the sandbox named no Listen address: polling
    options.sandboxListenAddress = QStringLiteral("127.0.0.1:43124");
    EXPECT_EQ(options.firestoreListenAddress(), QStringLiteral("127.0.0.1:43124"));
}

} // namespace
} // namespace merovin
