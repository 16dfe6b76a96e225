/*
 * Checks that repeated requests before the next turn of the event loop run the action once, that a
 * later request runs it again, and that a pending run is dropped with its context.
 */
#include "platform/async/coalesced_call.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

TEST(CoalescedCall, RequestsBeforeTheNextTurnRunTheActionOnce)
{
    QObject context;
    int runs = 0;
    CoalescedCall call(&context, [&runs] { ++runs; });
    call.request();
    call.request();
    EXPECT_TRUE(call.isPending());
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(call.isPending());
    call.request();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST(CoalescedCall, NothingRunsOnceTheContextIsGone)
{
    auto context = std::make_unique<QObject>();
    int runs = 0;
    CoalescedCall call(context.get(), [&runs] { ++runs; });
    call.request();
    // The context goes after the request but before the loop turns, while the call object itself
    // lives on.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
} // namespace merovin
