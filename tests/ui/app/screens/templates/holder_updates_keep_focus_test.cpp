/*
 * Checks that an update from the template holders leaves keyboard focus and scroll position as
 * they were on the active templates page and the picker. Each case supplies a screen factory, the
 * name of a widget to focus and a change to apply. The fixture mounts the screen, focuses the
 * widget, scrolls to the end, applies the change and drains the event queue before comparing. The
 * holders belong to the fixture and outlast a case, so the loop puts their contents back between
 * cases.
 */
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/active_templates_screen.h"
#include "app/screens/templates/template_picker_screen.h"
#include "app/services/templates/active_template_set.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Builds sixteen records, L0 to L15, with the same ids on each call. A non-empty `renamed`
// replaces the name of L3 alone: with "Coffee", L3 is "Coffee" and L4 stays "Loyalty 4".
TemplateList loyaltyTemplates(const QString& renamed = {})
{
    TemplateList list;
    for (int i = 0; i < 16; ++i) {
        const QString id = QStringLiteral("L%1").arg(i);
        const QString name = i == 3 && !renamed.isEmpty() ? renamed : QStringLiteral("Loyalty %1").arg(i);
        list.push_back(TemplateRecord{{"id", id.toStdString()},
                                      {"type", "loyalty"},
                                      {"userId", "acct-a"},
                                      {"status", "draft"},
                                      {"name", name.toStdString()}});
    }
    return list;
}

// The nearest scroll area around `widget`.
QScrollArea* scrollAround(QWidget* widget)
{
    // The walk starts at the widget itself, so a scroll area passed in is its own answer. Without
    // one up to the top-level window the result is null.
    for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            return scroll;
        }
    }
    return nullptr;
}

struct UpdateCase {
    const char* name;
    // A factory rather than a widget, because the services exist only once the fixture is set up
    // and each case needs a fresh screen.
    std::function<QWidget*(const TemplateScreenServices&)> make;
    // The widget given the focus, by name (a child of it when `inner`).
    QString focused;
    // Also picks the check after the update: an inner field must be the same object, a card need
    // only have the same object name.
    bool inner = false;
    // What the holders change.
    std::function<void(TemplatesProvider&, GlobalTemplateProvider&)> update;
};

class HolderUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        // Reached through a static call, so the saved set is cleared here instead of relying on
        // the new fixture.
        ActiveTemplateSet::saved().setValue({});
        account_.setState(AccountState{QString("acct-a"), std::nullopt, QString("acct-a"), false, {}});
        services_.account = &account_;
        services_.templates = &templates_;
        services_.selection = &selection_;
        services_.hasMembershipPermission = [](const QString&) { return true; };
        // Must come before the selection is set, which takes the front record of the delivered
        // list.
        templates_.deliver(loyaltyTemplates(), false);
        selection_.setActiveTemplates({"L0"}, templates_.templates().front());
        // A low window, so that the cards overflow it and there is something to scroll.
        window_.resize(1000, 420);
    }
    void TearDown() override
    {
        delete scope_;
        PreferencesStore::setInstance(nullptr);
        test::drainEvents();
    }

    void run(const UpdateCase& c)
    {
        SCOPED_TRACE(c.name);
        scope_ = new MerovinDesktopScope(c.make(services_), &window_);
        scope_->setGeometry(window_.rect());
        window_.show();
        window_.activateWindow();
        // Qt reports a focus widget only while one of the application's windows is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        templates_.deliver(loyaltyTemplates(), false); // the list as the holder has it once bound
        test::drainEvents();
        QWidget* named = window_.findChild<QWidget*>(c.focused);
        ASSERT_TRUE(named) << c.focused.toStdString();
        QWidget* target = c.inner ? named->findChild<QLineEdit*>() : named;
        ASSERT_TRUE(target);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), target);
        QScrollArea* scroll = scrollAround(target);
        ASSERT_TRUE(scroll);
        QScrollBar* bar = scroll->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // Scrolled after the focus is set, so any scrolling caused by the focus itself is not part
        // of the recorded position.
        bar->setValue(bar->maximum());
        const int at = bar->value();
        // Turns null if the update deletes the scroll area, which makes a rebuilt page fail below
        // even if it scrolls to the same value.
        const QPointer<QScrollArea> kept(scroll);

        c.update(templates_, selection_);
        test::drainEvents();

        // Asked for again, since the update may have replaced the focused card with a new widget
        // of the same name.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        if (c.inner) {
            EXPECT_EQ(focused, target); // the field itself stays
        } else {
            EXPECT_EQ(focused->objectName(), c.focused); // the card, rebuilt or not
        }
        ASSERT_TRUE(kept);
        EXPECT_EQ(scrollAround(focused), kept.data());
        EXPECT_EQ(kept->verticalScrollBar()->value(), at);
    }

    FakeClock clock_;
    // Holds a reference to clock_, so it is declared after it and destroyed before it.
    ScopedClockOverride clockOverride_{clock_};
    std::shared_ptr<MemoryPreferences> preferences_;
    SettableAccountSource account_;
    TemplatesProvider templates_;
    GlobalTemplateProvider selection_;
    TemplateScreenServices services_;
    QWidget window_;
    MerovinDesktopScope* scope_ = nullptr;
};

} // namespace

TEST_F(HolderUpdates, AnUpdateFromTheHolderKeepsTheFocusedWidgetFocusedAndTheScrollPosition)
{
    const auto activeTemplates = [](const TemplateScreenServices& services) {
        return new ActiveTemplatesScreen(services);
    };
    const auto picker = [](const TemplateScreenServices& services) { return new TemplatePickerScreen(services); };
    const auto widenTheSet = [](TemplatesProvider& templates, GlobalTemplateProvider& selection) {
        selection.setActiveTemplates({"L0", "L15"}, templates.templates().front());
    };
    // Changes L3 while the focus is elsewhere, so the focused card's own record stays the same.
    const auto renameOne = [](TemplatesProvider& templates, GlobalTemplateProvider&) {
        templates.deliver(loyaltyTemplates("Coffee"), false);
    };
    const UpdateCase cases[] = {
        {"active templates, a card, the set widens", activeTemplates, "active-template-L15", false, widenTheSet},
        {"active templates, a card, a template renamed", activeTemplates, "active-template-L14", false, renameOne},
        {"active templates, the search field, a template renamed", activeTemplates, "active-templates-search", true,
         renameOne},
        {"picker, a card, a template renamed", picker, "template-picker-card-L15", false, renameOne},
    };
    for (const UpdateCase& c : cases) {
        run(c);
        // The screen goes before the holders are reset, so it does not react to the reset. An
        // ASSERT that fails in run() leaves only run(), and this cleanup still takes place.
        delete scope_;
        scope_ = nullptr;
        test::drainEvents();
        templates_.deliver(loyaltyTemplates(), false);
        selection_.setActiveTemplates({"L0"}, templates_.templates().front());
    }
}
