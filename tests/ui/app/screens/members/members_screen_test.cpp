#include "app/design/widgets/merovin_table_list.h"
#include "app/services/templates/default_template_service.h"
#include "members_fixture.h"

#include "platform/search/search_client.h"
#include <QScrollBar>

namespace merovin::test {
namespace {

constexpr qint64 kBase = 1'760'000'000'000;

using MembersScreenTest = MembersSandbox;

TEST_F(MembersScreenTest, ElevenMembersShowTenWithLoadMoreThenTheLastWithoutFooter)
{
    for (int i = 0; i < 11; ++i) {
        addMember(QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')), kBase + i * 1000);
    }
    MembersScreen& screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && loadMore() != nullptr; }));
    EXPECT_EQ(shownNames().front(), QStringLiteral("Member 10")) << "newest first";
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("member-row-") +
                                         recordText(screen.shownMembers().front(), "id").value_or(QString())),
              nullptr);

    screen.pager()->loadNextPage();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 11; }));
    EXPECT_EQ(shownNames().back(), QStringLiteral("Member 00"));
    ASSERT_TRUE(waitFor([&] { return loadMore() == nullptr; }));
}

TEST_F(MembersScreenTest, LoadMoreKeepsTheListWhereItWasScrolled)
{
    for (int i = 0; i < 15; ++i) {
        addMember(QStringLiteral("Scroll %1").arg(i, 2, 10, QLatin1Char('0')), kBase + i * 1000);
    }
    MembersScreen& screen = openScreen();
    screen.resize(1000, 420);
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && loadMore() != nullptr; }));
    const auto list = [&] {
        MerovinTableList* shown = nullptr;
        for (MerovinTableList* candidate : screen.findChildren<MerovinTableList*>()) {
            shown = candidate->isVisible() ? candidate : shown;
        }
        return shown;
    };
    ASSERT_TRUE(waitFor([&] { return list() && list()->verticalScrollBar()->maximum() > 0; }));
    list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
    const int scrolled = list()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    screen.pager()->loadNextPage();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 15 && loadMore() == nullptr; }));
    drainEvents(4);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->verticalScrollBar()->value(), scrolled) << "the view stays where it was";
}

TEST_F(MembersScreenTest, AnAddedMemberResetsTwoPagesToTheNewestTen)
{
    for (int i = 0; i < 12; ++i) {
        addMember(QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')), kBase + i * 1000);
    }
    MembersScreen& screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10; }));
    screen.pager()->loadNextPage();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 12; }));

    addMember(QStringLiteral("Newest"), kBase + 60'000);
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && shownNames().front() == "Newest"; }));
    EXPECT_NE(loadMore(), nullptr) << "paging starts again behind the tenth";
}

TEST_F(MembersScreenTest, ADeletedDefaultTemplateClearsItAndOpensThePicker)
{
    runTask(DefaultTemplateService::setDefaultTemplate(
        firestore::Map{{"id", std::string("tpl-deleted")}, {"userId", std::string("seed-owner")}}));
    openScreen(false);
    ASSERT_TRUE(waitFor([&] { return !navigations_.isEmpty(); }));
    EXPECT_EQ(navigations_, QStringList{QStringLiteral("/template-picker")});
    EXPECT_FALSE(runTask(DefaultTemplateService::getDefaultTemplateId()).has_value());
    EXPECT_FALSE(selection_.selectedTemplateId().has_value());
}

TEST_F(MembersScreenTest, ThreeQuickLettersShowOnlyTheLastAnswer)
{
    addMember(QStringLiteral("Ana Kovac"), kBase);
    addMember(QStringLiteral("Anna Horvat"), kBase + 1000);
    addMember(QStringLiteral("Boris Anic"), kBase + 2000);
    MembersScreen& screen = openScreen();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 3; }));

    screen.performSearch(QStringLiteral("a"));
    clock_.advance(40);
    screen.performSearch(QStringLiteral("an"));
    clock_.advance(40);
    screen.performSearch(QStringLiteral("ann"));
    clock_.advance(100);
    ASSERT_TRUE(waitFor([&] { return shownNames() == QStringList{QStringLiteral("Anna Horvat")}; }));
    // No earlier answer lands afterwards.
    drainEvents(20);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Anna Horvat")});
    EXPECT_EQ(loadMore(), nullptr) << "no footer while searching";
}

TEST_F(MembersScreenTest, AFacetForAnotherAccountFindsNoOne)
{
    addMember(QStringLiteral("Ana Kovac"), kBase);
    const std::shared_ptr<search::SearchClient> client = makeMemberSearchClient(*clients_);
    const search::SearchResponse own =
        runTask(client->search(membersSearchState(QStringLiteral("ana"), {templateId_}, QStringLiteral("seed-owner"))));
    EXPECT_GE(own.nbHits, 1);
    const search::SearchResponse forged = runTask(
        client->search(membersSearchState(QStringLiteral("ana"), {templateId_}, QStringLiteral("seed-member"))));
    EXPECT_EQ(forged.nbHits, 0);
    EXPECT_TRUE(forged.hits.empty());
}

} // namespace
} // namespace merovin::test
