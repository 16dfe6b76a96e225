/*
 * Drives the locations screen in a shown window against a sandboxed database and API, and checks
 * both what it draws and what it stores. The fixture adds two locations for the seeded owner
 * before each test, starts the provider on that account and puts a screen on top. A test then
 * clicks widgets by object name, waits for a row, sheet or toast, and reads the document or the
 * desk's preferences back. Changes written straight to the database need a fetch before the screen
 * is used. Tests that need other services or another account delete the default screen first.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/providers/account_source.h"
#include "app/providers/acting_account_rules.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/locations/locations_screen.h"
#include "app/screens/locations/locations_tab.h"
#include "app/services/auth/authed_http.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"
#include <QComboBox>
#include <QLineEdit>

#include <QTest>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QVBoxLayout>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

// The locations screen over the seeded owner's locations in a shown desktop window.
class LocationsScreenTest : public test::SandboxSuite {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tests/support/account_seed.json")); }

    void SetUp() override
    {
        // The window is made before the base set-up, so it exists even when that skips the test,
        // and TearDown can delete it either way.
        window_ = new QWidget;
        window_->resize(900, 700);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        scope->setGeometry(window_->rect());
        content_ = scope->child();
        window_->show();
        test::drainEvents(1);
        test::SandboxSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        auth_ = signedInClient("owner@seed.merovin.test", "owner-pass-1");
        db_ = documentsOf(*auth_);
        // The sandbox starts once for the suite and TearDown does not remove the added locations.
        // A fresh document id in the names keeps them apart from those of other tests.
        const QString suffix = QString::fromStdString(firestore::Firestore::newDocumentId());
        first_ = add(QStringLiteral("Ilica ") + suffix, 100);
        second_ = add(QStringLiteral("Savska ") + suffix, 200);
        account_.setState(
            AccountState{QStringLiteral("seed-owner"), std::nullopt, QStringLiteral("seed-owner"), false, {}});
        preferences_ = std::make_shared<MemoryPreferences>();
        locations_ = std::make_unique<FinalHolder<LocationsProvider>>(db_.get(), preferences_);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        // Comes after the account state and the backend address are set, so the provider starts on
        // the seeded owner and the sandbox.
        locations_->initialize(&account_, AuthedHttp::owner(QStringLiteral("seed-owner-key")));
        screen_ = new LocationsScreen(locations_.get());
        auto* layout = new QVBoxLayout(content_);
        layout->addWidget(screen_);
        // Tests may click straight away because the first row is already drawn. If it never
        // appears, this fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("location-") + first_) != nullptr; }));
    }
    void TearDown() override
    {
        // The screen holds a raw pointer to the provider, so the window goes before locations_ is
        // reset. The last drain runs leftover events while the account and the database are still
        // alive.
        delete window_;
        AuthEndpoints::resetForTesting();
        setMerovinToastTiming({});
        locations_.reset();
        test::drainEvents(1);
    }
    // When there is no overlay layer the list is empty, so tests can read an empty list as "no
    // sheet is open".
    QList<MerovinSheetRoute*> routes() const
    {
        auto* layer = MerovinOverlayLayer::existingOf(window_);
        return layer ? layer->routes() : QList<MerovinSheetRoute*>();
    }

    // Writes straight to the database, past the screen and the provider, and returns the new
    // document's id, which the row's widget names end in.
    QString add(const QString& name, qint64 created)
    {
        return QString::fromStdString(
            runTask(db_->collection("locations")
                        .add(Map{{"userId", "seed-owner"}, {"name", name.toStdString()}, {"created", created}}))
                .id());
    }

    // Returns null for a widget that is hidden or has no area as well as for one that does not
    // exist. A check for null therefore means "not on screen"; a test that wants the widget not to
    // exist at all asks window_->findChild instead.
    template <typename T>
    T* find(const QString& name) const
    {
        T* widget = window_->findChild<T*>(name);
        return widget && widget->isVisible() && !widget->rect().isEmpty() ? widget : nullptr;
    }
    // The condition is tested before any events run, so a state already reached costs no wait. It
    // is asked once more at the end, so the result reflects the last drain. It can run many times
    // and must have no side effects.
    template <typename Done>
    static bool waitFor(Done done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            test::drainEvents(1);
        }
        return done();
    }
    // Reports a missing widget as false, after the default wait, so that the caller can assert on
    // it and stop its own test.
    bool click(const QString& name)
    {
        if (!waitFor([&] { return find<QWidget>(name) != nullptr; })) {
            return false;
        }
        QTest::mouseClick(find<QWidget>(name), Qt::LeftButton);
        return true;
    }
    // Keys are added to what the field already holds; nothing is cleared first.
    void type(const QString& field, const QString& text)
    {
        ASSERT_TRUE(waitFor([&] { return find<MerovinTextField>(field) != nullptr; })) << field.toStdString();
        QTest::keyClicks(find<MerovinTextField>(field)->lineEdit(), text);
    }
    // Reads the document from the database, not the provider's copy, so it shows what was really
    // saved.
    Map stored(const QString& id) { return runTask(db_->collection("locations").doc(id.toStdString()).get()).data(); }
    // Gives an empty string when there is no toast, so it can be polled while one is still to
    // come.
    QString toastText() const
    {
        auto* toast = window_->findChild<MerovinToastView*>("merovin-toast");
        auto* text = toast ? toast->findChild<MerovinText*>("merovin-toast-message") : nullptr;
        return text ? text->text() : QString();
    }
    // Saves a picture of the window for people to look at. No check depends on the file.
    void render(const QString& file)
    {
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + QStringLiteral("/locations_png");
        QDir().mkpath(folder);
        window_->grab().save(folder + QLatin1Char('/') + file);
    }

    QWidget* window_ = nullptr;
    QWidget* content_ = nullptr;
    std::unique_ptr<auth::FirebaseAuth> auth_;
    // Declared before locations_, which keeps a raw pointer to it, so it is destroyed after the
    // provider. The same goes for account_.
    std::unique_ptr<firestore::Firestore> db_;
    SettableAccountSource account_;
    std::shared_ptr<MemoryPreferences> preferences_;
    std::unique_ptr<LocationsProvider> locations_;
    LocationsScreen* screen_ = nullptr;
    QString first_;
    QString second_;
};

} // namespace

TEST_F(LocationsScreenTest, ChoosingALocationShowsCurrentAndWritesTheDeskKeys)
{
    ASSERT_TRUE(click(QStringLiteral("location-set-current-") + first_));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("location-current-") + first_) != nullptr; }));
    // The choice is kept under three keys: id, name and account. The name is compared by its start
    // because it ends in the random suffix.
    EXPECT_EQ(preferences_->getString(LocationsProvider::kIdKey), first_);
    EXPECT_TRUE(preferences_->getString(LocationsProvider::kNameKey)->startsWith(QStringLiteral("Ilica")));
    EXPECT_EQ(preferences_->getString(LocationsProvider::kAccountKey), "seed-owner");
    // The chosen row trades its button for the "current" mark, while the other row keeps its
    // button.
    EXPECT_NE(find<QWidget>(QStringLiteral("location-set-current-") + second_), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("location-set-current-") + first_), nullptr);
    EXPECT_TRUE(toastText().startsWith(QStringLiteral("Current location set to Ilica")));
    render(QStringLiteral("locations_current.png"));
}

TEST_F(LocationsScreenTest, AddEditAndDeleteShowOnlyWithTheirPermission)
{
    // Each case gives a role, its listed permissions and the buttons expected. With an empty list
    // a manager gets none of the three and an admin gets all; a staff member with "locations.edit"
    // gets the edit button alone.
    struct Case {
        const char* role;
        QStringList permissions;
        bool add;
        bool edit;
        bool remove;
    } cases[] = {
        {"staff", {"members.view", "scanning.validate"}, false, false, false},
        {"manager", {}, false, false, false},
        {"staff", {"locations.edit"}, false, true, false},
        {"admin", {}, true, true, true},
    };
    for (const Case& c : cases) {
        // The old screen has to go first: its rows have the same object names, and find() could
        // return one of them.
        delete screen_;
        LocationsScreenServices services;
        // Role and list are captured by value, so the callback does not depend on the loop
        // variable.
        services.permitted = [role = QString::fromLatin1(c.role), list = c.permissions](const QString& permission) {
            return collaboratorHasPermission(role, list, permission);
        };
        screen_ = new LocationsScreen(locations_.get(), services);
        content_->layout()->addWidget(screen_);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("location-") + first_) != nullptr; }));
        // Choosing the current location is open to every case, whatever the permissions.
        EXPECT_NE(find<QWidget>(QStringLiteral("location-set-current-") + first_), nullptr) << c.role;
        EXPECT_EQ(find<QWidget>(QStringLiteral("locations-add")) != nullptr, c.add) << c.role;
        EXPECT_EQ(find<QWidget>(QStringLiteral("location-edit-") + first_) != nullptr, c.edit) << c.role;
        EXPECT_EQ(find<QWidget>(QStringLiteral("location-delete-") + first_) != nullptr, c.remove) << c.role;
    }
}

TEST_F(LocationsScreenTest, AFailedDeleteClosesTheSheetAndToastsTheError)
{
    // Signing out is how the failure is brought about: the row stays drawn, but the delete no
    // longer has a login behind it.
    auth_->signOut();
    ASSERT_TRUE(click(QStringLiteral("location-delete-") + second_));
    ASSERT_TRUE(click(QStringLiteral("location-delete-confirm")));
    // Only the start is compared, as the rest of the message is the error's own text.
    ASSERT_TRUE(waitFor([&] { return toastText().startsWith(QStringLiteral("Failed to delete location: ")); }));
    EXPECT_TRUE(routes().isEmpty());
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("location-") + second_) != nullptr; }));
}

TEST_F(LocationsScreenTest, DeletingTheDeskLocationClearsItAndTheRow)
{
    // Makes the second location the desk's current one, so that deleting it has a choice to clear.
    runTask(locations_->setCurrentLocation(QString(), QString(), second_, QStringLiteral("Savska")));
    ASSERT_TRUE(click(QStringLiteral("location-delete-") + second_));
    ASSERT_TRUE(click(QStringLiteral("location-delete-confirm")));
    ASSERT_TRUE(waitFor([&] { return toastText() == QStringLiteral("Location deleted successfully"); }));
    EXPECT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("location-") + second_) == nullptr; }));
    // Both places are checked: the provider's current id and the stored key, which would bring the
    // choice back at the next start.
    EXPECT_FALSE(locations_->currentLocationId());
    EXPECT_FALSE(preferences_->contains(LocationsProvider::kIdKey));
}

TEST_F(LocationsScreenTest, ALoneLocationWithCamerasOpensDirectlyInTheTab)
{
    // A business of its own with one location that has cameras and no doors.
    QString uid;
    // newLogin fills in uid, which then owns the location below. The second database client uses
    // this login's token, so it acts as the new user and not as the seeded owner.
    const auto fresh = newLogin(&uid);
    firestore::FirestoreSettings settings;
    settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
    firestore::Firestore db(settings, fresh->idTokenProvider());
    const Map cameras{{"gateway", "https://cams-hall.gateway.merovin.app"},
                      {"streams", firestore::Array{Map{{"id", "hall"}, {"label", "Hall"}}}}};
    runTask(db.collection("locations")
                .add(Map{{"userId", uid.toStdString()}, {"name", "Hall"}, {"created", 1}, {"cameras", cameras}}));
    SettableAccountSource account;
    account.setState(AccountState{uid, std::nullopt, uid, false, {}});
    FinalHolder<LocationsProvider> locations(&db, preferences_);
    // No API client is given, as this test only shows what is stored.
    locations.initialize(&account, std::nullopt);
    TerminalsProvider terminals(&db);
    terminals.initialize(&account);
    delete screen_;
    auto* tab = new LocationsTab(&locations, &terminals);
    content_->layout()->addWidget(tab);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("location-cameras")) != nullptr; }));
    // With one location that has only cameras, the tab goes straight to them, with no tab bar. The
    // doors page is looked up without the visibility check, so even a hidden one fails the test.
    EXPECT_EQ(find<QWidget>(QStringLiteral("location-tabs")), nullptr);
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("doors-empty")), nullptr);
    // The tab points at providers that are locals of this test, while the window lives until
    // TearDown. It is therefore deleted here, before they go out of scope.
    delete tab;
}

TEST_F(LocationsScreenTest, AddingWithReadersSendsTheSerialsTheHoursAndTheZone)
{
    ASSERT_TRUE(click(QStringLiteral("locations-add")));
    const QString name = QStringLiteral("Added ") + QString::fromStdString(firestore::Firestore::newDocumentId());
    // The spaces around the name are part of the test: the query below asks for the bare name and
    // finds the document only if they were trimmed. The serial " R1 " is checked the same way.
    type(QStringLiteral("location-name"), QStringLiteral("  ") + name + QStringLiteral(" "));
    ASSERT_TRUE(click(QStringLiteral("location-reader-switch")));
    type(QStringLiteral("reader-serial-0"), QStringLiteral(" R1 "));
    ASSERT_TRUE(click(QStringLiteral("work-hours-day-wednesday")));
    render(QStringLiteral("locations_add_readers.png"));
    ASSERT_TRUE(click(QStringLiteral("location-save")));
    ASSERT_TRUE(waitFor([&] { return toastText() == QStringLiteral("Location added successfully"); }));
    EXPECT_TRUE(routes().isEmpty());
    const auto found = runTask(
        db_->collection("locations").where("userId", "==", "seed-owner").where("name", "==", name.toStdString()).get());
    // Exactly one match also shows that a single save did not add the location twice.
    ASSERT_EQ(found.docs.size(), 1U);
    const Map& data = found.docs[0].data();
    // The serials are stored twice, as a list and as a single value: here ["R1"] and "R1".
    EXPECT_EQ(*data.find("readerSerialNumbers"), firestore::Value(firestore::Array{"R1"}));
    EXPECT_EQ(*data.find("readerSerialNumber"), firestore::Value("R1"));
    // Only the clicked day is stored. The test types no times, so 09:00 to 17:00 is what the form
    // fills in by itself.
    EXPECT_EQ(*data.find("workHours"), firestore::Value(Map{{"wednesday", Map{{"start", "09:00"}, {"end", "17:00"}}}}));
    // The zone depends on the machine running the test, so only its presence and type are checked.
    EXPECT_TRUE(data.find("timezone") && data.find("timezone")->isString());
    // The address was left blank, and a blank one must leave out the key, not store an empty
    // string.
    EXPECT_FALSE(data.contains("address"));
}

TEST_F(LocationsScreenTest, TurningReadersOffWhileEditingAsksThenDeletesTheReaderKeys)
{
    runTask(db_->collection("locations")
                .doc(first_.toStdString())
                .update(Map{{"readerSerialNumbers", firestore::Array{"R1", "R2"}},
                            {"readerSerialNumber", "R1"},
                            {"workHours", Map{{"monday", Map{{"start", "08:00"}, {"end", "12:00"}}}}},
                            {"timezone", "Europe/Paris"}}));
    // The update above went past the provider, so without this fetch the edit sheet would open on
    // the old data, without readers.
    runTask(locations_->fetchLocations());
    ASSERT_TRUE(click(QStringLiteral("location-edit-") + first_));
    ASSERT_TRUE(click(QStringLiteral("location-reader-switch")));
    ASSERT_TRUE(click(QStringLiteral("location-reader-remove-confirm")));
    // One route left means the confirmation has closed and the edit sheet is still open, so the
    // click on save reaches the right sheet.
    ASSERT_TRUE(waitFor([&] { return routes().size() == 1; })) << routes().size();
    ASSERT_TRUE(click(QStringLiteral("location-save")));
    ASSERT_TRUE(waitFor([&] { return toastText() == QStringLiteral("Location updated successfully"); }));
    const Map data = stored(first_);
    // The reader keys have to be gone from the document, not just emptied. The zone stays as it
    // was.
    EXPECT_FALSE(data.contains("readerSerialNumbers"));
    EXPECT_FALSE(data.contains("readerSerialNumber"));
    EXPECT_FALSE(data.contains("workHours"));
    EXPECT_EQ(*data.find("timezone"), firestore::Value("Europe/Paris"));
}

TEST_F(LocationsScreenTest, TheCompanyChoiceKeepsAVanishedCompanyUntilAnotherIsChosen)
{
    // "gone" matches neither of the two companies offered below, which makes the stored company
    // one that no longer exists.
    runTask(db_->collection("locations").doc(first_.toStdString()).update(Map{{"companyId", "gone"}}));
    runTask(locations_->fetchLocations());
    delete screen_;
    LocationsScreenServices services;
    services.loadCompanies = []() -> QCoro::Task<std::vector<Company>> {
        Company cafe;
        cafe.id = QStringLiteral("co-1");
        cafe.name = QStringLiteral("Café Nord d.o.o.");
        Company bar;
        bar.id = QStringLiteral("co-2");
        bar.name = QStringLiteral("Nord Bar");
        co_return std::vector<Company>{cafe, bar};
    };
    screen_ = new LocationsScreen(locations_.get(), services);
    content_->layout()->addWidget(screen_);
    // The sheet is opened three times, so the box is looked up anew at each use and no pointer to
    // an earlier one is kept.
    const auto company = [this] { return find<QComboBox>(QStringLiteral("location-company")); };

    ASSERT_TRUE(click(QStringLiteral("location-edit-") + first_));
    ASSERT_TRUE(waitFor([&] { return company() != nullptr; }));
    EXPECT_EQ(company()->currentText(), QStringLiteral("Unknown"));
    EXPECT_EQ(company()->itemText(0), QStringLiteral("None (use account default)"));
    ASSERT_TRUE(click(QStringLiteral("location-save")));
    ASSERT_TRUE(waitFor([&] { return toastText() == QStringLiteral("Location updated successfully"); }));
    // Saving without touching the box must keep the unknown id, and not replace it with the
    // account default.
    EXPECT_EQ(*stored(first_).find("companyId"), firestore::Value("gone"));

    ASSERT_TRUE(click(QStringLiteral("location-edit-") + first_));
    ASSERT_TRUE(waitFor([&] { return company() != nullptr; }));
    // QComboBox does not emit activated when the index is set by code, only when a user picks an
    // entry, so the signal is sent by hand. Entry 0 is "None", which puts "co-1" at 1 and "co-2"
    // at 2.
    company()->setCurrentIndex(2);
    emit company()->activated(2);
    ASSERT_TRUE(click(QStringLiteral("location-save")));
    // Waits for the sheet to close and not for the toast, because the first save showed the same
    // text and that toast could still be up.
    ASSERT_TRUE(waitFor([&] { return routes().isEmpty(); }));
    EXPECT_EQ(*stored(first_).find("companyId"), firestore::Value("co-2"));

    ASSERT_TRUE(click(QStringLiteral("location-edit-") + first_));
    ASSERT_TRUE(waitFor([&] { return company() != nullptr; }));
    EXPECT_EQ(company()->currentText(), QStringLiteral("Nord Bar"));
    company()->setCurrentIndex(0);
    emit company()->activated(0);
    ASSERT_TRUE(click(QStringLiteral("location-save")));
    ASSERT_TRUE(waitFor([&] { return routes().isEmpty(); }));
    // "None" removes the key from the document; it does not store an empty id.
    EXPECT_FALSE(stored(first_).contains("companyId"));
}

TEST_F(LocationsScreenTest, WithoutCompaniesTheAddSheetHasNoChoiceAndSendsNoCompany)
{
    ASSERT_TRUE(click(QStringLiteral("locations-add")));
    // The name field shows that the sheet is open. Without this wait the box would be absent
    // simply because nothing had been drawn yet.
    ASSERT_TRUE(waitFor([&] { return find<MerovinTextField>(QStringLiteral("location-name")) != nullptr; }));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("location-company")), nullptr);
}

TEST_F(LocationsScreenTest, HoursPastMidnightAreSavedAsTheyStand)
{
    // Friday ends before it starts, which means past midnight, and Sunday ends at the time it
    // starts. Both have to pass through the edit sheet unchanged and must not be refused or
    // reordered.
    const Map hours{{"friday", Map{{"start", "18:00"}, {"end", "02:00"}}},
                    {"sunday", Map{{"start", "09:00"}, {"end", "09:00"}}}};
    runTask(db_->collection("locations")
                .doc(first_.toStdString())
                .update(Map{{"readerSerialNumbers", firestore::Array{"R1"}}, {"workHours", hours}}));
    runTask(locations_->fetchLocations());
    ASSERT_TRUE(click(QStringLiteral("location-edit-") + first_));
    ASSERT_TRUE(click(QStringLiteral("location-save")));
    ASSERT_TRUE(waitFor([&] { return toastText() == QStringLiteral("Location updated successfully"); }));
    EXPECT_TRUE(routes().isEmpty());
    EXPECT_EQ(*stored(first_).find("workHours"), firestore::Value(hours));
}

TEST_F(LocationsScreenTest, AVeryLongCompanyNameIsElidedAndLeavesTheNameFieldItsShare)
{
    // The text is 23 characters long, so 13 repeats make 299, far more than the box can show in a
    // 900 pixel window.
    const QString longName = QStringLiteral("Very Long Company Name ").repeated(13);
    delete screen_;
    LocationsScreenServices services;
    services.loadCompanies = [longName]() -> QCoro::Task<std::vector<Company>> {
        Company company;
        company.id = QStringLiteral("co-long");
        company.name = longName;
        co_return std::vector<Company>{company};
    };
    screen_ = new LocationsScreen(locations_.get(), services);
    content_->layout()->addWidget(screen_);
    ASSERT_TRUE(click(QStringLiteral("locations-add")));
    ASSERT_TRUE(waitFor([&] { return find<QComboBox>(QStringLiteral("location-company")) != nullptr; }));
    // Lets the sheet's layout settle, since the checks below measure widths.
    test::drainEvents(2);
    auto* company = find<QComboBox>(QStringLiteral("location-company"));
    auto* name = find<MerovinTextField>(QStringLiteral("location-name"));
    ASSERT_NE(name, nullptr);
    // Entry 0 is "None", so the company is entry 1. Its text must be shortened, with the full name
    // kept as the tooltip.
    EXPECT_LT(company->itemText(1).size(), longName.size());
    EXPECT_EQ(company->itemData(1, Qt::ToolTipRole).toString(), longName);
    // The name field gets at least half the box's width: beside a box 400 wide it must be 200 or
    // more.
    EXPECT_GE(name->width(), company->width() / 2) << name->width() << " beside " << company->width();
    auto* dialog = find<QWidget>(QStringLiteral("location-dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_LE(dialog->width(), window_->width());
    auto* hours = window_->findChild<QWidget*>(QStringLiteral("location-reader-switch"));
    ASSERT_NE(hours, nullptr);
    // Maps the switch's right edge into window coordinates, so 900 is the furthest it may reach. A
    // long name that widened the sheet would push it past that.
    EXPECT_LE(hours->mapTo(window_, QPoint(hours->width(), 0)).x(), window_->width()) << "the switch is on screen";
    render(QStringLiteral("locations_long_company.png"));
}
