/*
 * Checks that asking for the analytics service without an API key gives no service and logs one
 * message saying why, caught by a temporary Qt message handler.
 */
#include "fake_sign_in_state.h"

#include "app/main/analytics_screens.h"
#include "app/navigation/context/app_context.h"
#include "app/services/analytics/analytics_service.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// At file scope because Qt takes a plain function as handler, which cannot capture a local list.
QStringList logged;

void keep(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    logged.append(QString::fromLatin1(context.category) + QLatin1Char(' ') + message);
}

TEST(AnalyticsScreenServices, WithoutAnAccountToAskForSaysWhyInTheLog)
{
    AppContext context;
    auto* user = new test::FakeSignInState; // signed in as an owner whose document has no API key
    user->isSignedIn = true;
    context.declare(QStringLiteral("UserDataProvider"), [user](AppContext&) { return user; });
    const AnalyticsScreenServices services = analyticsScreenServices(&context);
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keep);
    const std::optional<AnalyticsService> service = services.reports.service();
    // Put back before the checks, since a failed ASSERT leaves the test at once and would keep the
    // handler installed.
    qInstallMessageHandler(before);
    EXPECT_FALSE(service.has_value());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.front().startsWith(QStringLiteral("merovin.templates ")));
    EXPECT_TRUE(logged.front().contains(QStringLiteral("no API key"))) << logged.front().toStdString();
}

} // namespace
} // namespace merovin
