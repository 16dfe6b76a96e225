#include <gtest/gtest.h>

#include "app/l10n/app_localizations_registry.h"

namespace merovin::l10n {
namespace {

// Every accessor of every catalogue answers a finished text that shows each of its arguments.
TEST(CatalogueCompleteness, EveryAccessorOfEveryLocaleAnswersAFinishedText)
{
    ASSERT_EQ(catalogueClasses().size(), 47u);
    ASSERT_GT(accessorCalls().size(), 1490u);
    for (const auto& c : catalogueClasses()) {
        const auto catalogue = c.create();
        ASSERT_EQ(catalogue->localeName(), QString::fromLatin1(c.localeName));
        for (const auto& call : accessorCalls()) {
            const QString text = call.call(*catalogue);
            const std::string where = std::string(c.localeName) + " " + call.key;
            if (!call.mayBeEmpty) {
                EXPECT_FALSE(text.isEmpty()) << where;
            }
            for (const QString& argument : call.shownArguments) {
                EXPECT_TRUE(text.contains(argument)) << where << " lacks " << argument.toStdString();
            }
            EXPECT_FALSE(text.contains(u'{') || text.contains(u'}')) << where << ": " << text.toStdString();
        }
    }
}

} // namespace
} // namespace merovin::l10n
