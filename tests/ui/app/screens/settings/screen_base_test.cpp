/*
 * Drives a small screen of keyed rows through ScreenBase and checks what survives a refresh. A
 * change travels from Source::notify() through the subscription to refresh(), which asks for the
 * rows again and hands them to showSections(). The tests change the screen's lines first, then
 * notify and drain the events, because the refresh waits for a later turn of the event loop.
 * Whether a row was kept or rebuilt is read from widget identity, with QPointers that turn null
 * once their widget is deleted.
 */
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/screens/screen_base.h"
#include "tests/support/event_pump.h"
#include "tests/support/scoped_window.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A source whose notifications a screen follows.
class Source : public QObject {
    Q_OBJECT
public:
    void notify() { emit changed(); }
signals:
    void changed();
};

struct Line {
    QString key;
    QString text;
};

// One section of rows, each showing its text, and a switch "toggle".
class RowsScreen : public ScreenBase {
public:
    explicit RowsScreen(Source* source)
    {
        for (int i = 0; i < 12; ++i) {
            lines.append({QStringLiteral("row-%1").arg(i), QStringLiteral("text")});
        }
        subscribe(source, &Source::changed);
        // Runs the first refresh at once, so the counter stands at 1 before a notification has
        // arrived.
        refreshNow();
    }

    int refreshes = 0;
    QList<Line> lines;
    bool toggle = false;

    QWidget* rowNamed(const QString& name) const { return findChild<QWidget*>(name); }

private:
    void refresh() override
    {
        ++refreshes;
        QList<QWidget*> rows;
        for (const Line& line : lines) {
            MerovinSettingsTileData data;
            data.title = line.text;
            data.onTap = [] {};
            // The lambda captures line and data by reference, so it has to run within this pass of
            // the loop. The text is passed beside the key: a new text under the same key gets the
            // row rebuilt.
            rows.append(row(line.key, line.text, [&] {
                auto* tile = new MerovinSettingsTile(data);
                tile->setObjectName(line.key);
                return tile;
            }));
        }
        MerovinSwitchTileData data;
        data.title = QStringLiteral("Switch");
        data.value = toggle;
        // The new value is stored before the refresh is asked for, since refresh() reads toggle to
        // fill the switch.
        data.onChanged = [this](bool value) {
            toggle = value;
            requestRefresh();
        };
        QWidget* control = switchRow(QStringLiteral("toggle"), data);
        control->setObjectName(QStringLiteral("toggle"));
        rows.append(control);
        showSections(QStringLiteral("Rows"), std::nullopt,
                     {section(QStringLiteral("rows"), QStringLiteral("R"), rows)});
    }
};

class ScreenBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen_ = new RowsScreen(&source_);
        window_ = test::showInDesktopScope(screen_, QSize(600, 400));
        test::drainEvents();
    }
    QScrollBar* bar() const { return screen_->findChild<QScrollArea*>()->verticalScrollBar(); }

    // Declared before window_, so it is destroyed after it and outlives the screen that follows
    // it.
    Source source_;
    std::unique_ptr<QWidget> window_;
    RowsScreen* screen_ = nullptr;
};

TEST_F(ScreenBaseTest, NotificationsOfOneTurnRefreshOnceAndUnchangedRowsKeepTheirWidgets)
{
    ASSERT_EQ(screen_->refreshes, 1);
    QPointer<QWidget> first = screen_->rowNamed(QStringLiteral("row-0"));
    QPointer<QWidget> second = screen_->rowNamed(QStringLiteral("row-1"));
    source_.notify();
    source_.notify();
    source_.notify();
    EXPECT_EQ(screen_->refreshes, 1); // not before the next turn
    test::drainEvents();
    EXPECT_EQ(screen_->refreshes, 2);
    EXPECT_EQ(screen_->rowNamed(QStringLiteral("row-0")), first.data());

    // A changed row alone is rebuilt; a row no longer asked for goes.
    screen_->lines[1].text = QStringLiteral("changed");
    // Drops row-11 and leaves 11 lines. With the switch, the section then holds the 12 rows
    // expected below.
    screen_->lines.removeLast();
    QPointer<QWidget> last = screen_->rowNamed(QStringLiteral("row-11"));
    source_.notify();
    test::drainEvents();
    EXPECT_EQ(screen_->rowNamed(QStringLiteral("row-0")), first.data());
    EXPECT_FALSE(second);
    EXPECT_FALSE(last);
    auto* section = screen_->findChild<MerovinSection*>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->rows().size(), 12);
    EXPECT_EQ(section->rows()[1], screen_->rowNamed(QStringLiteral("row-1")));
}

TEST_F(ScreenBaseTest, AFocusedRowKeepsTheFocusAndThePageItsScrollPosition)
{
    // Without something to scroll, the position checks below would pass at 0 and prove nothing.
    ASSERT_GT(bar()->maximum(), 0);
    bar()->setValue(bar()->maximum());
    const int at = bar()->value();

    // The switch flips in place: the same widget keeps the focus.
    QPointer<QWidget> toggle = screen_->rowNamed(QStringLiteral("toggle"));
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    test::drainEvents();
    EXPECT_TRUE(screen_->toggle);
    EXPECT_EQ(QApplication::focusWidget(), toggle.data());
    EXPECT_TRUE(toggle->findChild<MerovinSwitch*>()->value());
    QTest::keyClick(toggle, Qt::Key_Space);
    test::drainEvents();
    EXPECT_FALSE(screen_->toggle);
    EXPECT_EQ(bar()->value(), at);

    // A rebuilt row takes the focus over; a row that appears above changes no scroll position.
    QPointer<QWidget> before = screen_->rowNamed(QStringLiteral("row-10"));
    before->setFocus(Qt::TabFocusReason);
    // Index 10 is still row-10 here. The insertion on the next line moves it to 11, so the two
    // lines can't be swapped.
    screen_->lines[10].text = QStringLiteral("changed");
    screen_->lines.insert(0, {QStringLiteral("row-new"), QStringLiteral("new")});
    source_.notify();
    test::drainEvents();
    QWidget* after = screen_->rowNamed(QStringLiteral("row-10"));
    ASSERT_NE(after, nullptr);
    // The old widget is gone, so the focus checked next can't be a leftover: it was passed to the
    // widget built under the same key.
    EXPECT_FALSE(before);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(screen_->findChild<MerovinSection*>()->rows().first(), screen_->rowNamed(QStringLiteral("row-new")));
    EXPECT_EQ(bar()->value(), at);
}

} // namespace
} // namespace merovin

#include "screen_base_test.moc"
