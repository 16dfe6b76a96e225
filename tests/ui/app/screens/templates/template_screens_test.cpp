/*
 * Drives the template picker and the active templates page through mouse clicks and typed text,
 * with in-memory preferences and a fake clock. Tests feed records in through the template store
 * and read results from the selection holder, the preferences and the list of visited locations.
 * Updates reach the widgets through the event loop, so events are drained between a change and its
 * check. Some tests also save a picture of the window, which is not compared with anything.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/providers/account_source.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/templates/active_templates_screen.h"
#include "app/screens/templates/template_picker_screen.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// An empty name leaves the "name" key out altogether, which is how the tests get a template
// without a name.
TemplateRecord templateOf(const QString& id, const char* type, const QString& name)
{
    TemplateRecord record{{"id", id.toStdString()}, {"type", type}, {"userId", "acct-a"}, {"status", "draft"}};
    if (!name.isEmpty()) {
        record.set("name", name.toStdString());
    }
    return record;
}

class TemplateScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        ActiveTemplateSet::saved().setValue({});
        account_.setState(AccountState{QString("acct-a"), std::nullopt, QString("acct-a"), false, {}});
        services_.account = &account_;
        services_.templates = &templates_;
        services_.selection = &selection_;
        // Navigation is only recorded, so the screen under test stays mounted after it asks to
        // leave.
        services_.navigate = [this](const QString& location) { locations_.append(location); };
        // Reads the flag at the time of the call, so a test can withdraw the permission after
        // SetUp has run.
        services_.hasMembershipPermission = [this](const QString&) { return mayCreate_; };
        window_.resize(1000, 720);
    }
    void TearDown() override
    {
        delete scope_;
        PreferencesStore::setInstance(nullptr);
        test::drainEvents();
    }

    // Overwrites scope_ without deleting the earlier one, so a test that shows a second screen
    // deletes the first and clears the pointer beforehand.
    void show(QWidget* screen)
    {
        scope_ = new MerovinDesktopScope(screen, &window_);
        scope_->setGeometry(window_.rect());
        window_.show();
        test::drainEvents();
    }

    template <typename T>
    T* find(const QString& name) const
    {
        return window_.findChild<T*>(name);
    }

    // A missing widget is a failure that ends this helper but not the calling test, which goes on
    // to its next line.
    void click(const QString& name)
    {
        QWidget* target = find<QWidget>(name);
        ASSERT_TRUE(target) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        test::drainEvents();
    }

    void render(const QString& file)
    {
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + "/ui_app_templates_png";
        QDir().mkpath(folder);
        window_.grab().save(folder + "/" + file);
    }

    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    std::shared_ptr<MemoryPreferences> preferences_;
    SettableAccountSource account_;
    TemplatesProvider templates_;
    GlobalTemplateProvider selection_;
    TemplateScreenServices services_;
    QStringList locations_;
    bool mayCreate_ = true;
    QWidget window_;
    MerovinDesktopScope* scope_ = nullptr;
};

} // namespace

TEST_F(TemplateScreens, PickerChoosesWithinATypeAndContinueStoresTheChoice)
{
    auto* picker = new TemplatePickerScreen(services_);
    show(picker);
    // No delivery yet is a state of its own, distinct from a delivered empty list, which shows the
    // empty notice.
    EXPECT_TRUE(find<QWidget>("template-picker-loading")); // the store has not delivered yet
    // L2 has no name and the last record no id. Its card's object name therefore ends right after
    // the dash, which is the name clicked below.
    templates_.deliver({templateOf("L1", "loyalty", "Coffee"), templateOf("L2", "loyalty", ""),
                        templateOf("G1", "generic", "Gym"), TemplateRecord{{"name", "No id"}}},
                       false);
    test::drainEvents();
    auto* proceed = find<MerovinButton>("template-picker-continue");
    ASSERT_TRUE(proceed);
    // With nothing chosen the button has no handler, so Continue cannot store an empty set.
    EXPECT_FALSE(proceed->hasOnPressed());

    click("template-picker-card-L1");
    click("template-picker-card-L2");
    click("template-picker-card-"); // the record without an id does nothing
    EXPECT_EQ(picker->selection(), (QStringList{"L1", "L2"}));
    click("template-picker-card-G1"); // another type replaces the set
    EXPECT_EQ(picker->selection(), (QStringList{"G1"}));
    // Traced from {G1}: L2 replaces it, giving {L2}; L1 joins, giving {L2, L1}; the second click
    // on L2 removes it, leaving {L1}.
    click("template-picker-card-L2");
    click("template-picker-card-L1");
    click("template-picker-card-L2"); // removing the first makes L1 the default
    EXPECT_EQ(picker->selection(), (QStringList{"L1"}));
    // L2 is added again, now behind L1, so the stored order below is L1, L2.
    click("template-picker-card-L2");
    render("template_picker.png");

    click("template-picker-continue");
    test::drainEvents();
    EXPECT_EQ(locations_, (QStringList{"/members"}));
    // The first id of the set is stored as the default, while the whole set goes, in order, to
    // both the saved value and the selection holder.
    EXPECT_EQ(preferences_->getString("defaultTemplateId"), QString("L1"));
    EXPECT_EQ(ActiveTemplateSet::saved().value(), (QStringList{"L1", "L2"}));
    EXPECT_EQ(selection_.selectedTemplateIds(), (QStringList{"L1", "L2"}));
}

TEST_F(TemplateScreens, PickerShowsEmptyAndErrorStatesAndSavingFailures)
{
    auto* picker = new TemplatePickerScreen(services_);
    show(picker);
    templates_.deliver({}, false);
    test::drainEvents();
    EXPECT_TRUE(find<QWidget>("template-picker-empty"));
    EXPECT_TRUE(find<QWidget>("template-picker-create"));
    render("template_picker_empty.png");

    templates_.deliver({templateOf("G1", "generic", "Gym")}, false);
    test::drainEvents();
    click("template-picker-card-G1");
    // Writes fail from here on, after the choice is made, so it is the save behind Continue that
    // fails.
    preferences_->setFailWrites(true);
    click("template-picker-continue");
    test::drainEvents();
    // A failed save neither leaves the page nor touches the shared selection. The picker drops its
    // saving state and keeps the choice, so the user can press Continue again.
    EXPECT_TRUE(locations_.isEmpty());
    EXPECT_FALSE(selection_.selectedTemplateId());
    EXPECT_FALSE(picker->saving());
    EXPECT_EQ(picker->selection(), (QStringList{"G1"}));

    account_.setState(AccountState{std::nullopt, std::nullopt, QString("acct-a"), false, QString("offline")});
    test::drainEvents();
    EXPECT_TRUE(window_.findChild<QWidget*>("template-picker-user-retry"));
    // The permission flag is still true here, so the missing button is not due to a refused
    // permission.
    EXPECT_FALSE(find<QWidget>("template-picker-create"));
}

TEST_F(TemplateScreens, ActiveTemplatesToggleSearchAndBadge)
{
    TemplateList list;
    for (int i = 0; i < 9; ++i) {
        list.push_back(templateOf(QString("L%1").arg(i), "loyalty", QString("Loyalty %1").arg(i)));
    }
    list.push_back(templateOf("G1", "generic", ""));
    templates_.deliver(list, false);
    // Set before the page exists, so L1 below joins a set that already holds L0.
    selection_.setActiveTemplates({"L0"}, list[0]);
    auto* screen = new ActiveTemplatesScreen(services_);
    show(screen);
    ASSERT_TRUE(find<QWidget>("active-templates-search")); // ten templates
    EXPECT_TRUE(find<QWidget>("active-templates-create"));

    click("active-template-L1");
    EXPECT_EQ(selection_.selectedTemplateIds(), (QStringList{"L0", "L1"}));
    render("active_templates.png");

    click("active-template-G1"); // another type: a new set of its own
    EXPECT_EQ(selection_.selectedTemplateIds(), (QStringList{"G1"}));
    test::drainEvents();
    // This page has no Continue step: the click on the card itself leads to the stored default.
    EXPECT_EQ(preferences_->getString("defaultTemplateId"), QString("G1"));

    auto* search = find<MerovinSearchField>("active-templates-search");
    ASSERT_TRUE(search);
    // The record of G1 has no name, so the search has to match the text shown in its place,
    // ignoring the outer blanks and the letter case.
    QTest::keyClicks(search->lineEdit(), "  UNNAMED ");
    test::drainEvents();
    EXPECT_TRUE(find<QWidget>("active-template-G1"));
    EXPECT_FALSE(find<QWidget>("active-template-L1"));
    // keyClicks adds to what the field holds, so the old query has to be cleared first.
    search->lineEdit()->clear();
    QTest::keyClicks(search->lineEdit(), "nothing like it");
    test::drainEvents();
    EXPECT_TRUE(find<QWidget>("active-templates-no-match"));
}

TEST_F(TemplateScreens, ActiveTemplatesErrorWithoutTemplatesHidesTheActions)
{
    mayCreate_ = false;
    account_.setState(AccountState{});
    // The store is bound to an account state without a user and the clock moved on, with no list
    // ever delivered. The page then has an error and no templates to show beside it.
    templates_.initialize(&account_);
    clock_.advance(1000);
    auto* screen = new ActiveTemplatesScreen(services_);
    show(screen);
    test::drainEvents();
    ASSERT_TRUE(find<QWidget>("active-templates-error"));
    EXPECT_FALSE(find<QWidget>("active-templates-manage"));
}

// The picker and the active templates page show each template's icon, asked for by its stored address.
TEST_F(TemplateScreens, PickerAndActiveTemplatesLoadTheCardIcons)
{
    QStringList asked;
    // The address is taken by value, so it is kept in the coroutine's own frame. The answer is a
    // real PNG, because the tile has to be able to decode it.
    services_.fetchImage = [&asked](QString url) -> QCoro::Task<QByteArray> {
        asked << url;
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        co_return png;
    };
    TemplateRecord withIcon = templateOf("L1", "loyalty", "Coffee");
    // The design is stored as JSON text inside the record, and the icon's address sits under
    // icon.preview.
    withIcon.set("pass", R"({"icon":{"preview":"images/icon/icon_87x87.png"}})");
    // Gives null both for a missing card and for a card without a tile; the ASSERT below catches
    // either.
    const auto tileOf = [&](const QString& card) {
        QWidget* view = find<QWidget>(card);
        return view != nullptr ? view->findChild<MerovinImageTile*>() : nullptr;
    };
    for (const char* page : {"picker", "active"}) {
        SCOPED_TRACE(page);
        // Cleared for each page, so the second page must ask for the icon itself and cannot pass
        // on the first page's request.
        asked.clear();
        delete scope_;
        scope_ = nullptr;
        const bool picker = QLatin1String(page) == QLatin1String("picker");
        show(picker ? static_cast<QWidget*>(new TemplatePickerScreen(services_))
                    : static_cast<QWidget*>(new ActiveTemplatesScreen(services_)));
        // On the second round the store still holds this list when the page opens, so the page
        // sees it twice and must still ask for the icon once.
        templates_.deliver({withIcon, templateOf("L2", "loyalty", "Plain")}, false);
        test::drainEvents(4);
        MerovinImageTile* shown = tileOf(picker ? "template-picker-card-L1" : "active-template-L1");
        MerovinImageTile* plain = tileOf(picker ? "template-picker-card-L2" : "active-template-L2");
        ASSERT_TRUE(shown && plain);
        EXPECT_FALSE(shown->showsIcon());
        EXPECT_TRUE(plain->showsIcon());
        // A single entry shows three things: the stored address is passed on unchanged, it is
        // requested once, and L2, which has no design, requests nothing.
        EXPECT_EQ(asked, QStringList{"images/icon/icon_87x87.png"});
    }
}
