/*
 * Checks how the screen merges a stored order with the templates that exist, how a drag changes
 * the working order, and how a save writes that order and changes the reader's slot plan. The
 * tests fill templates_ and readerOrder_ before they open the screen, and read the writes back
 * from savedOrders_. A working order that differs from the stored one makes changed() true and
 * gives the save button its handler. The second test shows the same screen to users without the
 * right to edit and calls its methods directly as well.
 */
#include "tests/support/reader_screen_fixture.h"

#include "app/design/widgets/merovin_select_card.h"
#include "app/screens/reader/reader_pass_type_priority_screen.h"
#include "tests/support/row_drag.h"
#include "tests/support/run_task.h"

namespace merovin::test {
namespace {

class ReaderPassOrderTest : public ReaderScreenFixture {
protected:
    ReaderPassTypePriorityScreen* open()
    {
        screen_ = show(new ReaderPassTypePriorityScreen(services()));
        drainEvents();
        return screen_;
    }
    // Reads the screen's working order and not the rows on display. A record without an id gives
    // an empty string, so it still takes its place in the list and a comparison would fail on it.
    QStringList order() const
    {
        QStringList ids;
        for (const TemplateRecord& record : screen_->workingOrder()) {
            ids.append(templateIdOf(record).value_or(QString()));
        }
        return ids;
    }
    QWidget* rowOf(const QString& id) const
    {
        return window_->findChild<QWidget*>(QStringLiteral("reader-priority-") + id);
    }
    // Drags a row by its handle onto the top half of another row.
    void drag(const QString& id, const QString& onto)
    {
        QWidget* handle = rowOf(id)->findChild<QWidget*>(QStringLiteral("merovin-drag-handle"));
        ASSERT_NE(handle, nullptr);
        // A drop on the top half puts the dragged row before the target: C onto B turns B, A, C
        // into C, B, A.
        test::dragRowOnto(handle, rowOf(onto));
    }
    MerovinButton* saveButton() const
    {
        return window_->findChild<MerovinButton*>(QStringLiteral("reader-pass-order-save"));
    }

    ReaderPassTypePriorityScreen* screen_ = nullptr;
};

TEST_F(ReaderPassOrderTest, ADragReordersAndSaveStoresTheOrderAndSetsTheReaderUpAgain)
{
    templates_ = {templateRecord("A", "Alpha"), templateRecord("B", "Beta"), templateRecord("C", "Gamma")};
    readerOrder_ = {"gone", "B"};
    startAndConnect();
    open();
    // "gone" matches no template and drops out, B keeps its stored first place, and A and C, which
    // were not stored, follow in the order of templates_.
    EXPECT_EQ(order(), (QStringList{"B", "A", "C"}));
    ASSERT_NE(saveButton(), nullptr);
    // With nothing changed the button has no handler, so there is nothing to save.
    EXPECT_FALSE(saveButton()->hasOnPressed());
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("reader-pass-order-warning")), nullptr);
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("reader-priority-slot-separator")), nullptr);

    drag(QStringLiteral("C"), QStringLiteral("B"));
    EXPECT_EQ(order(), (QStringList{"C", "B", "A"}));
    EXPECT_TRUE(screen_->changed());
    ASSERT_TRUE(saveButton()->hasOnPressed());
    // The marks follow the working order before anything is saved.
    EXPECT_NE(rowOf(QStringLiteral("C"))->findChild<QWidget*>(QStringLiteral("reader-priority-active")), nullptr);
    // A is now third. The slot plans in this test hold two ids, so only the first two rows can be
    // active.
    EXPECT_EQ(rowOf(QStringLiteral("A"))->findChild<QWidget*>(QStringLiteral("reader-priority-active")), nullptr);
    render(QStringLiteral("reader_pass_order.png"));

    // The drag alone leaves the reader as it was, set up from the merged stored order B, A, C.
    EXPECT_EQ(holder_->appleSlotPlan().slotIds, (QStringList{"B", "A"}));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    // Both conditions are needed: a failed save also ends saving() but leaves changed() true.
    ASSERT_TRUE(pumpUntil([this] { return !screen_->saving() && !screen_->changed(); })) << mainLog().toStdString();
    drainEvents();
    // The deleted template's id is gone from the stored order.
    EXPECT_EQ(savedOrders_, (QList<QStringList>{{"C", "B", "A"}}));
    EXPECT_EQ(toastText(), QStringLiteral("Reader order saved"));
    // The reader was set up again with the new order.
    EXPECT_EQ(holder_->appleSlotPlan().slotIds, (QStringList{"C", "B"}));
    EXPECT_FALSE(saveButton()->hasOnPressed());

    // A failed write keeps the order changed so that it can be saved again.
    saveFails_ = true;
    // Dropping A on C turns C, B, A into A, C, B.
    drag(QStringLiteral("A"), QStringLiteral("C"));
    EXPECT_EQ(order(), (QStringList{"A", "C", "B"}));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    // The success toast of the first save may still be up, so the wait also needs the text to
    // change.
    ASSERT_TRUE(
        pumpUntil([this] { return !screen_->saving() && toastText() != QStringLiteral("Reader order saved"); }));
    EXPECT_TRUE(toastText().startsWith(QStringLiteral("Failed to save: "))) << toastText().toStdString();
    EXPECT_TRUE(screen_->changed());
    // Still the one entry from the first save; the failed write added none.
    EXPECT_EQ(savedOrders_.size(), 1);
}

// An employee, and a team role that may not change the settings, see the order but cannot move or save it.
TEST_F(ReaderPassOrderTest, AReaderWhoMayNotEditSeesTheOrderButCannotMoveOrSave)
{
    templates_ = {templateRecord("A", "Alpha"), templateRecord("B", "Beta")};
    // The first pass is an employee. The second is no employee but has a permission callback that
    // answers false, so each reason is tested without the other.
    for (const bool asEmployee : {true, false}) {
        SCOPED_TRACE(asEmployee ? "employee" : "role without settings.edit");
        employee_ = asEmployee;
        ReaderScreenServices given = services();
        if (!asEmployee) {
            given.mayEditSettings = [] { return false; };
        }
        screen_ = show(new ReaderPassTypePriorityScreen(given));
        drainEvents();
        // property() gives an invalid QVariant for a property that was never set. The handle is
        // there, but without its index the row can't be dragged.
        EXPECT_EQ(rowOf(QStringLiteral("B"))
                      ->findChild<QWidget*>(QStringLiteral("merovin-drag-handle"))
                      ->property("merovinRowDragIndex"),
                  QVariant());
        // Goes past the handle to show that the screen itself refuses; if it took the move, the
        // order would be B, A.
        screen_->reorder(1, 0);
        EXPECT_EQ(order(), (QStringList{"A", "B"}));
        EXPECT_FALSE(screen_->changed());
        EXPECT_FALSE(saveButton()->hasOnPressed());
        // Calls save() directly, since the button has no handler to click.
        runTask(screen_->save());
        EXPECT_TRUE(savedOrders_.isEmpty());
        // Two templates: no warning and no separator.
        EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("reader-pass-order-warning")), nullptr);
        EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("reader-priority-slot-separator")), nullptr);
    }
}

} // namespace
} // namespace merovin::test
