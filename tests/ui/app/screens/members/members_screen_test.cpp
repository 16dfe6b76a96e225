/*
 * Runs the members page against the sandbox: paging ten at a time, live additions and updates, the
 * default template, and search. The tests write documents first, open the page, then wait on
 * shownMembers() or on a widget found by object name, because answers arrive through the event
 * loop. Where a test claims that something stays as it was, it drains further events before
 * checking, so a late change would still be seen. ColumnWatch does this at paint level for the
 * last test, comparing column positions at each paint of a row or the header.
 */
#include "app/design/widgets/merovin_table_list.h"
#include "app/services/templates/default_template_service.h"
#include "members_fixture.h"

#include "platform/search/search_client.h"
#include <QPointer>
#include <QScrollBar>

namespace merovin::test {
namespace {

// Creation times count up from here in milliseconds. Member i gets kBase + i * 1000, so a higher
// index is a newer member and stands higher in the list.
constexpr qint64 kBase = 1'760'000'000'000;

using MembersScreenTest = MembersSandbox;

TEST_F(MembersScreenTest, ElevenMembersShowTenWithLoadMoreThenTheLastWithoutFooter)
{
    for (int i = 0; i < 11; ++i) {
        // Pads the index to two digits, so 3 becomes "Member 03" and 10 stays "Member 10".
        addMember(QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0')), kBase + i * 1000);
    }
    MembersScreen& screen = openScreen();
    // Rows and footer are waited for together, so the checks below don't depend on which of them
    // comes first.
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && loadMore() != nullptr; }));
    // Indexes run from 0 to 10, so the first page holds "Member 10" down to "Member 01", and
    // "Member 00" is left for the second.
    EXPECT_EQ(shownNames().front(), QStringLiteral("Member 10")) << "newest first";
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("member-row-") +
                                         recordText(screen.shownMembers().front(), "id").value_or(QString())),
              nullptr);

    // Asks the pager directly instead of clicking the footer, so this covers the paging and not
    // the button.
    screen.pager()->loadNextPage();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 11; }));
    EXPECT_EQ(shownNames().back(), QStringLiteral("Member 00"));
    // The footer has a wait of its own, as it need not go in the same step in which the eleventh
    // row arrives.
    ASSERT_TRUE(waitFor([&] { return loadMore() == nullptr; }));
}

TEST_F(MembersScreenTest, LoadMoreKeepsTheListWhereItWasScrolled)
{
    for (int i = 0; i < 15; ++i) {
        addMember(QStringLiteral("Scroll %1").arg(i, 2, 10, QLatin1Char('0')), kBase + i * 1000);
    }
    MembersScreen& screen = openScreen();
    // A low window makes ten rows taller than the list, so there is something to scroll.
    screen.resize(1000, 420);
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && loadMore() != nullptr; }));
    // Looks the list up afresh on each call instead of keeping a pointer, so a replaced table is
    // judged by the one now visible. Gives null when none is visible.
    const auto list = [&] {
        MerovinTableList* shown = nullptr;
        for (MerovinTableList* candidate : screen.findChildren<MerovinTableList*>()) {
            shown = candidate->isVisible() ? candidate : shown;
        }
        return shown;
    };
    // The scroll range exists only after layout, so the rows being there is not enough to start
    // scrolling.
    ASSERT_TRUE(waitFor([&] { return list() && list()->verticalScrollBar()->maximum() > 0; }));
    list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
    // Remembers the offset itself, not "the bottom": with 15 rows the range grows and the old
    // bottom lies in the middle. The offset must be above 0, or a jump back to the top would look
    // the same as staying put.
    const int scrolled = list()->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    screen.pager()->loadNextPage();
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 15 && loadMore() == nullptr; }));
    // Gives a late layout or scroll reset the chance to happen before the offset is compared.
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
    // Twelve members make a full page of ten and a second one of two.
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 12; }));

    // The newest seeded member is at kBase + 11'000, so kBase + 60'000 puts this one in front of
    // all the others.
    addMember(QStringLiteral("Newest"), kBase + 60'000);
    // Going from 12 rows back to 10 shows the reset, and the first name shows that the new member
    // is part of it. Thirteen members now exist, so three remain behind the footer.
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && shownNames().front() == "Newest"; }));
    EXPECT_NE(loadMore(), nullptr) << "paging starts again behind the tenth";
}

TEST_F(MembersScreenTest, TheStoredTemplateArrivingAddsTheAddButtonToThePageShown)
{
    // Stored before the page opens, while the selection is left empty, so the template can reach
    // the page only through the stored default.
    runTask(DefaultTemplateService::setDefaultTemplate(templateRecord_));
    MembersScreen& screen = openScreen(false);
    // Becomes null if the page widget is deleted, so the comparison below fails if the page was
    // rebuilt when the template arrived.
    QPointer<QWidget> page = screen.findChild<QWidget*>(QStringLiteral("members-page"));
    ASSERT_NE(page, nullptr);
    // Checked without a wait after opening, while the template has yet to arrive.
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("members-add")), nullptr);

    const auto add = [&] { return screen.findChild<QWidget*>(QStringLiteral("members-add")); };
    // A widget can exist before it is laid out. Its position is compared below, so it must be
    // visible and have a size.
    ASSERT_TRUE(waitFor([&] { return add() != nullptr && add()->isVisible() && !add()->rect().isEmpty(); }));
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("members-page")), page.data()) << "the same page";
    const QWidget* title = page->findChild<QWidget*>(QStringLiteral("merovin-page-title"));
    ASSERT_NE(title, nullptr);
    // Button and title may have different parents, so both positions are mapped into the page
    // before they are compared.
    EXPECT_GT(add()->mapTo(page, QPoint()).x(), title->mapTo(page, QPoint()).x()) << "at the header's end";
}

TEST_F(MembersScreenTest, ADeletedDefaultTemplateClearsItAndOpensThePicker)
{
    // This test writes no template document under that id, so the stored default points at
    // nothing.
    runTask(DefaultTemplateService::setDefaultTemplate(
        firestore::Map{{"id", std::string("tpl-deleted")}, {"userId", std::string("seed-owner")}}));
    openScreen(false);
    ASSERT_TRUE(waitFor([&] { return !navigations_.isEmpty(); }));
    // Compares the whole list, so a second navigation would fail as well as a wrong one.
    EXPECT_EQ(navigations_, QStringList{QStringLiteral("/template-picker")});
    // Both places must be empty: the stored default, or the next start would meet the same missing
    // template, and the selection in memory.
    EXPECT_FALSE(runTask(DefaultTemplateService::getDefaultTemplateId()).has_value());
    EXPECT_FALSE(selection_.selectedTemplateId().has_value());
}

TEST_F(MembersScreenTest, ThreeQuickLettersShowOnlyTheLastAnswer)
{
    addMember(QStringLiteral("Ana Kovac"), kBase);
    addMember(QStringLiteral("Anna Horvat"), kBase + 1000);
    addMember(QStringLiteral("Boris Anic"), kBase + 2000);
    MembersScreen& screen = openScreen();
    // Starts the search from a fully loaded list, so the first page can't arrive in the middle of
    // it.
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 3; }));

    // The page runs on clock_, so the letters come at 0, 40 and 80 ms however slow the machine is.
    // Each name has a word starting with "an", so an answer to "a" or "an" would bring all three;
    // "ann" fits Anna Horvat alone. The list therefore tells which answer is shown.
    screen.performSearch(QStringLiteral("a"));
    clock_.advance(40);
    screen.performSearch(QStringLiteral("an"));
    clock_.advance(40);
    screen.performSearch(QStringLiteral("ann"));
    clock_.advance(100);
    // The clock is fake but the search request is real, so its answer still has to be waited for.
    ASSERT_TRUE(waitFor([&] { return shownNames() == QStringList{QStringLiteral("Anna Horvat")}; }));
    // No earlier answer lands afterwards.
    drainEvents(20);
    EXPECT_EQ(shownNames(), QStringList{QStringLiteral("Anna Horvat")});
    EXPECT_EQ(loadMore(), nullptr) << "no footer while searching";
}

TEST_F(MembersScreenTest, AFacetForAnotherAccountFindsNoOne)
{
    addMember(QStringLiteral("Ana Kovac"), kBase);
    // Queries the search service directly; no page is opened in this test.
    const std::shared_ptr<search::SearchClient> client = makeMemberSearchClient(*clients_, sandboxSearch());
    const search::SearchResponse own =
        runTask(client->search(membersSearchState(QStringLiteral("ana"), {templateId_}, QStringLiteral("seed-owner"))));
    // Shows that the member is indexed and the query finds it. Without this, the zero below could
    // just mean an empty index.
    EXPECT_GE(own.nbHits, 1);
    // Same words and same template; the account id is the one thing that differs.
    const search::SearchResponse forged = runTask(
        client->search(membersSearchState(QStringLiteral("ana"), {templateId_}, QStringLiteral("seed-member"))));
    EXPECT_EQ(forged.nbHits, 0);
    EXPECT_TRUE(forged.hits.empty());
}

// Every painted table row and the header put their column slots (x and width in the screen) where rows and
// the header had them before.
class ColumnWatch final : public QObject {
public:
    static constexpr const char* kHeader = "merovin-table-header";

    // Keeps a plain pointer, so the watch must not outlive the screen. In the test it is a local
    // and goes before TearDown.
    explicit ColumnWatch(QWidget* screen) : screen_(screen) {}
    // Qt ignores the removal of a filter that isn't installed, so this also holds when start()
    // gave up early.
    ~ColumnWatch() override { qApp->removeEventFilter(this); }

    static QList<QRect> columnsOf(const QWidget* line, const QWidget* screen)
    {
        QList<QRect> columns;
        for (const QWidget* slot : line->findChildren<QWidget*>(QStringLiteral("merovin-table-cell"))) {
            // findChildren searches the whole subtree; only direct children count as columns, so a
            // cell nested deeper is left out.
            if (slot->parentWidget() == line) {
                // With y fixed at 0 and height at 1, comparing two rectangles compares only x and
                // width. A row that moves up or down is no shift. A cell at x 40 that is 200 wide
                // becomes (40, 0, 200, 1), which text() prints as "40+200".
                columns << QRect(slot->mapTo(screen, QPoint(0, 0)).x(), 0, slot->width(), 1);
            }
        }
        return columns;
    }
    static QString text(const QList<QRect>& columns)
    {
        QStringList at;
        for (const QRect& column : columns) {
            at << QStringLiteral("%1+%2").arg(column.x()).arg(column.width());
        }
        return at.join(QLatin1Char(' '));
    }

    // Takes the columns as the header and a row show them now, then watches every paint.
    bool start()
    {
        const auto* header = screen_->findChild<QWidget*>(QString::fromLatin1(kHeader));
        const QWidget* row = nullptr;
        for (const QWidget* widget : screen_->findChildren<QWidget*>()) {
            // Keeps the first visible row found; once row is set, later ones don't replace it.
            row = !row && widget->isVisible() && widget->objectName().startsWith(QStringLiteral("member-row-")) ? widget
                                                                                                                : row;
        }
        if (!header || !row) {
            return false;
        }
        header_ = columnsOf(header, screen_);
        row_ = columnsOf(row, screen_);
        // Installed on the application, so paints of rows created later are seen too, without a
        // filter on each widget.
        qApp->installEventFilter(this);
        // Requires three header columns. If no cells were found, empty lists would match at each
        // paint and no shift could ever be reported.
        return header_.size() == 3 && row_ == columnsOf(row, screen_);
    }

    // Runs before the widget handles its paint, so it reads the geometry about to be drawn. Each
    // path returns false, so the event still reaches the widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || !screen_->isAncestorOf(widget)) {
            return false;
        }
        const bool header = widget->objectName() == QString::fromLatin1(kHeader);
        if (!header && !widget->objectName().startsWith(QStringLiteral("member-row-"))) {
            return false;
        }
        ++painted;
        const QList<QRect> now = columnsOf(widget, screen_);
        // Rows are all compared with the one row taken in start(), which relies on them sharing
        // the same columns.
        if (now != (header ? header_ : row_)) {
            shifted << widget->objectName() + QStringLiteral(" at ") + text(now);
        }
        return false;
    }

    QString before() const
    {
        return QStringLiteral("header ") + text(header_) + QStringLiteral(", rows ") + text(row_);
    }

    // Counts header and row paints together. Without it an empty shifted list could also mean that
    // nothing was painted.
    int painted = 0;
    QStringList shifted;

private:
    QWidget* screen_;
    QList<QRect> header_;
    QList<QRect> row_;
};

TEST_F(MembersScreenTest, ALiveUpdateOfAShownRowKeepsEveryColumnWhereItWas)
{
    QStringList ids;
    for (int i = 0; i < 11; ++i) {
        // Written out here instead of through addMember(), because this test needs a phone on each
        // member and the new document's id.
        firestore::Map member{{"userId", std::string("seed-owner")},
                              {"templateId", templateId_.toStdString()},
                              {"name", QStringLiteral("Column %1").arg(i).toStdString()},
                              {"phone", std::string("+385 91 000 000")},
                              {"created", static_cast<int64_t>(kBase + i * 1000)}};
        const auto added = runTask(db().collection("members").add(std::move(member)));
        ids << QString::fromStdString(added.id());
    }
    MembersScreen& screen = openScreen();
    screen.resize(1180, 820);
    ASSERT_TRUE(waitFor([&] { return screen.shownMembers().size() == 10 && loadMore() != nullptr; }));
    // Lets the layout settle, so the starting columns aren't taken halfway through it.
    drainEvents(6);
    ColumnWatch watch(&screen);
    ASSERT_TRUE(watch.start());
    // Turns null if the table is deleted, which shows whether the update replaced it.
    const QPointer<MerovinTableList> list = screen.findChild<MerovinTableList*>();
    ASSERT_FALSE(list.isNull());
    // Ids are in order of creation, so ids[9] is the second newest of eleven and stands on the
    // first page; ids[0] would be behind the footer.
    const QPointer<QWidget> changedRow = screen.findChild<QWidget*>(QStringLiteral("member-row-") + ids[9]);
    ASSERT_FALSE(changedRow.isNull());

    firestore::Map change;
    // The phone grows from 15 to 20 characters, which would widen a column sized by its content.
    // The created time is untouched, so the row keeps its place.
    change.set("phone", std::string("+385 91 123 4567 890"));
    runTask(db().collection("members").doc(ids[9].toStdString()).update(std::move(change)));
    ASSERT_TRUE(waitFor([&] {
        for (const MemberRecord& member : screen.shownMembers()) {
            if (recordText(member, "phone") == QStringLiteral("+385 91 123 4567 890")) {
                return true;
            }
        }
        return false;
    }));
    // The wait above ends when the data has changed; the repaint may come later, so it gets events
    // and some real time.
    drainEvents(10);
    QTest::qWait(50);
    EXPECT_GT(watch.painted, 0) << "the update was painted";
    EXPECT_FALSE(list.isNull()) << "the rows are updated in place, not laid out in a new table";
    EXPECT_EQ(changedRow.data(), screen.findChild<QWidget*>(QStringLiteral("member-row-") + ids[9]));
    EXPECT_TRUE(watch.shifted.isEmpty()) << "columns at " << watch.before().toStdString()
                                         << ", shifted in: " << watch.shifted.join(", ").toStdString();
}

} // namespace
} // namespace merovin::test
