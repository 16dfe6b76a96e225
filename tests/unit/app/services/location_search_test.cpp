#include "app/providers/location_search.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

PlaceSuggestion place(const char* label)
{
    return {QString::fromUtf8(label), 48.85, 2.35};
}

// Each search the box sends waits for the test to answer it.
class LocationSearchTest : public ::testing::Test {
protected:
    QStringList sent_;
    std::vector<Completion<std::vector<PlaceSuggestion>>> answers_;
    FakeClock clock_;
    LocationSearch search_{[this](QString text) -> QCoro::Task<std::vector<PlaceSuggestion>> {
                               sent_.append(text);
                               answers_.emplace_back();
                               const Completion<std::vector<PlaceSuggestion>> answer = answers_.back();
                               std::vector<PlaceSuggestion> places = co_await answer.wait();
                               co_return places;
                           },
                           clock_};
};

TEST_F(LocationSearchTest, ShortTextsSendNothingAndALongerOneGoesOut350MsAfterTheLastKey)
{
    search_.setText(QStringLiteral(" ab "));
    clock_.advance(1000);
    EXPECT_TRUE(sent_.isEmpty());

    search_.setText(QStringLiteral("ab"));
    search_.setText(QStringLiteral("abc"));
    clock_.advance(349);
    EXPECT_TRUE(sent_.isEmpty());
    search_.setText(QStringLiteral("abcd"));
    clock_.advance(349);
    EXPECT_TRUE(sent_.isEmpty());
    clock_.advance(1);
    EXPECT_EQ(sent_, QStringList{"abcd"});
    EXPECT_TRUE(search_.searching());

    answers_[0].complete({place("12 Rue de Rivoli, 75001 Paris, France")});
    test::drainEvents();
    ASSERT_EQ(search_.suggestions().size(), 1u);
    EXPECT_FALSE(search_.searching());
}

TEST_F(LocationSearchTest, AnOlderAnswerArrivingLastIsDropped)
{
    search_.setText(QStringLiteral("Rue"));
    clock_.advance(350);
    search_.setText(QStringLiteral("Rue de Rivoli"));
    clock_.advance(350);
    ASSERT_EQ(sent_.size(), 2);

    answers_[1].complete({place("Rue de Rivoli, 75001 Paris, France")});
    answers_[0].complete({place("Rue A"), place("Rue B")});
    test::drainEvents();
    ASSERT_EQ(search_.suggestions().size(), 1u);
    EXPECT_EQ(search_.suggestions()[0].label, QStringLiteral("Rue de Rivoli, 75001 Paris, France"));
}

TEST_F(LocationSearchTest, AChoiceCancelsThePendingSearchAndTheOneOnItsWay)
{
    search_.setText(QStringLiteral("Rivoli"));
    clock_.advance(350);
    search_.setText(QStringLiteral("Rivoli 12"));
    search_.cancel();
    clock_.advance(1000);
    EXPECT_EQ(sent_.size(), 1);

    answers_[0].complete({place("Rivoli")});
    test::drainEvents();
    EXPECT_TRUE(search_.suggestions().empty());
    EXPECT_FALSE(search_.searching());
}

} // namespace
} // namespace merovin
