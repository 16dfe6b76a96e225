#include "app/config/auth_endpoints.h"
#include "app/config/location_endpoints.h"
#include "app/providers/account_source.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cameras/camera_token_service.h"
#include "app/services/locations/geocoding_service.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/http/http_client.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

const QString kOwner = QStringLiteral("seed-owner");

// The seeded business with its owner, and a team member acting for it.
class Locations : public test::SandboxSuite {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tests/support/account_seed.json")); }

    void SetUp() override
    {
        test::SandboxSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        owner_ = signedInClient("owner@seed.merovin.test", "owner-pass-1");
        member_ = signedInClient("member@seed.merovin.test", "member-pass-1");
        db_ = documentsOf(*owner_);
        account_.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
        preferences_ = std::make_shared<MemoryPreferences>();
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    static AuthedHttp::IdTokenSource tokensOf(auth::FirebaseAuth& client)
    {
        return [&client]() -> QCoro::Task<std::optional<QString>> {
            const std::string token = co_await client.getIdToken();
            co_return QString::fromStdString(token);
        };
    }

    AuthedHttp collaborator(const QString& account) { return AuthedHttp::collaborator(account, tokensOf(*member_)); }

    static void adminPost(const QString& operation, const Json& body)
    {
        ASSERT_EQ(postAdmin(operation, body).status, 200);
    }

    std::size_t storedLocationsNamed(const QString& name)
    {
        const auto found = runTask(db_->collection("locations")
                                       .where("userId", "==", kOwner.toStdString())
                                       .where("name", "==", name.toStdString())
                                       .get());
        return found.docs.size();
    }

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

    std::unique_ptr<auth::FirebaseAuth> owner_;
    std::unique_ptr<auth::FirebaseAuth> member_;
    std::unique_ptr<firestore::Firestore> db_;
    SettableAccountSource account_;
    std::shared_ptr<MemoryPreferences> preferences_;
};

LocationInput named(const QString& name)
{
    LocationInput input;
    input.name = name;
    input.timezone = QStringLiteral("Europe/Zagreb");
    return input;
}

} // namespace

TEST_F(Locations, ACollaboratorAddsIntoTheActingAccountAndAForgedOwnerIsRefused)
{
    FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
    locations.initialize(&account_, collaborator(kOwner));
    ASSERT_TRUE(waitFor([&] { return locations.hasLoaded() && !locations.isLoading(); }));

    LocationInput input = named(QStringLiteral("Team added"));
    input.readerSerialNumbers = {" R1 ", "R1", "R2"};
    runTask(locations.addLocation(input));
    const auto added = std::find_if(locations.locations().begin(), locations.locations().end(),
                                    [](const Location& l) { return l.name == QLatin1String("Team added"); });
    ASSERT_NE(added, locations.locations().end());
    EXPECT_EQ(added->readerSerialNumbers, QStringList({"R1", "R2"}));
    EXPECT_EQ(added->timezone, "Europe/Zagreb");
    EXPECT_FALSE(locations.isLoading());

    EXPECT_THROW(runTask(locations.addLocation(named(QStringLiteral("Forged")), QStringLiteral("seed-staff"))),
                 std::runtime_error);
    EXPECT_EQ(storedLocationsNamed(QStringLiteral("Forged")), 0U);
    // A member acting for an account it has no grant for is refused before anything is written.
    FinalHolder<LocationsProvider> stranger(db_.get(), preferences_);
    SettableAccountSource elsewhere;
    elsewhere.setState(AccountState{QStringLiteral("seed-staff"), QStringLiteral("seed-staff"), {}, false, {}});
    stranger.initialize(&elsewhere, collaborator(QStringLiteral("seed-staff")));
    ASSERT_TRUE(waitFor([&] { return stranger.hasLoaded() && !stranger.isLoading(); }));
    EXPECT_TRUE(stranger.error());
    EXPECT_THROW(runTask(stranger.addLocation(named(QStringLiteral("Forged")))), std::runtime_error);
    EXPECT_FALSE(stranger.isLoading());
}

TEST_F(Locations, ARefusedAddCarriesTheStatusAndAShortenedBody)
{
    FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
    locations.initialize(&account_, AuthedHttp::owner(QStringLiteral("seed-owner-key")));
    adminPost(QStringLiteral("nextLocationAnswer"), {{"status", 409}, {"body", "exists"}});
    try {
        runTask(locations.addLocation(named(QStringLiteral("Twice"))));
        FAIL() << "the add did not fail";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Request failed (409): exists");
    }
    adminPost(QStringLiteral("nextLocationAnswer"), {{"status", 500}, {"body", std::string(500, 'x')}});
    try {
        runTask(locations.addLocation(named(QStringLiteral("Long"))));
        FAIL() << "the add did not fail";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Request failed (500): " + std::string(200, 'x'));
    }
    EXPECT_EQ(storedLocationsNamed(QStringLiteral("Twice")), 0U);
}

TEST_F(Locations, TheDeskLocationFollowsEditsAndIsClearedWhenDeletedElsewhere)
{
    FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
    locations.initialize(&account_, AuthedHttp::owner(QStringLiteral("seed-owner-key")));
    runTask(locations.addLocation(named(QStringLiteral("Desk here"))));
    std::optional<Location> chosen;
    for (const Location& location : locations.locations()) {
        if (location.name == QLatin1String("Desk here")) {
            chosen = location;
        }
    }
    ASSERT_TRUE(chosen);
    runTask(locations.setCurrentLocation(QString(), QString(), chosen->id, chosen->name));
    EXPECT_EQ(preferences_->getString(LocationsProvider::kIdKey), chosen->id);
    EXPECT_EQ(preferences_->getString(LocationsProvider::kAccountKey), kOwner);
    EXPECT_FALSE(preferences_->contains(LocationsProvider::kAddressKey));

    LocationInput renamed = named(QStringLiteral("Desk renamed"));
    renamed.address = QStringLiteral("Ilica 42");
    runTask(locations.updateLocation(chosen->id, renamed));
    EXPECT_EQ(locations.currentLocationName(), "Desk renamed");
    EXPECT_EQ(preferences_->getString(LocationsProvider::kAddressKey), "Ilica 42");

    // Another desk deletes it: the next fetch here forgets it, keys and all.
    runTask(db_->collection("locations").doc(chosen->id.toStdString()).remove());
    runTask(locations.fetchLocations());
    EXPECT_FALSE(locations.currentLocationId());
    for (const QString& key : {LocationsProvider::kIdKey, LocationsProvider::kNameKey, LocationsProvider::kAccountKey,
                               LocationsProvider::kAddressKey}) {
        EXPECT_FALSE(preferences_->contains(key)) << key.toStdString();
    }
}

TEST_F(Locations, TheBindingKeepsTheDeskLocationOnlyForItsAccount)
{
    preferences_->setNow(LocationsProvider::kIdKey, QStringLiteral("loc-a"));
    preferences_->setNow(LocationsProvider::kNameKey, QStringLiteral("Desk of A"));
    preferences_->setNow(LocationsProvider::kAccountKey, QStringLiteral("account-a"));

    // Saved for A, bound to B: cleared once B's data has loaded.
    SettableAccountSource session;
    session.setState(AccountState{std::nullopt, std::nullopt, kOwner, true, {}});
    FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
    locations.initialize(&session, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return locations.currentLocationId().has_value(); }));
    session.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
    locations.initialize(&session, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !locations.currentLocationId() && !locations.isLoading(); }));
    EXPECT_FALSE(preferences_->contains(LocationsProvider::kIdKey));

    // Signing out keeps the choice; the same account again keeps it; another account clears it.
    runTask(locations.setCurrentLocation(QString(), QString(), QStringLiteral("kept"), QStringLiteral("Kept")));
    session.setState(AccountState{std::nullopt, std::nullopt, std::nullopt, false, {}});
    locations.initialize(&session, std::nullopt);
    session.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
    locations.initialize(&session, std::nullopt);
    EXPECT_EQ(locations.currentLocationId(), "kept");
    session.setState(
        AccountState{QStringLiteral("seed-member"), std::nullopt, QStringLiteral("seed-member"), false, {}});
    locations.initialize(&session, std::nullopt);
    EXPECT_TRUE(locations.locations().empty());
    ASSERT_TRUE(waitFor([&] { return !locations.currentLocationId(); }));
    EXPECT_FALSE(preferences_->contains(LocationsProvider::kNameKey));
}

TEST_F(Locations, AnUnreadableDocumentIsSkippedAndAFailedFetchIsAnError)
{
    runTask(db_->collection("locations").add(Map{{"userId", kOwner.toStdString()}, {"name", 12}, {"created", 5}}));
    runTask(
        db_->collection("locations").add(Map{{"userId", kOwner.toStdString()}, {"name", "Readable"}, {"created", 6}}));
    FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
    locations.initialize(&account_, std::nullopt);
    runTask(locations.fetchLocations());
    EXPECT_FALSE(locations.error());
    EXPECT_TRUE(std::any_of(locations.locations().begin(), locations.locations().end(),
                            [](const Location& l) { return l.name == QLatin1String("Readable"); }));

    // A refused read is an error, not an empty list.
    SettableAccountSource elsewhere;
    elsewhere.setState(AccountState{QStringLiteral("seed-staff"), std::nullopt, kOwner, false, {}});
    FinalHolder<LocationsProvider> refused(db_.get(), preferences_);
    refused.initialize(&elsewhere, std::nullopt);
    runTask(refused.fetchLocations());
    EXPECT_TRUE(refused.error());
    EXPECT_TRUE(refused.locations().empty());
}

TEST_F(Locations, AFetchEndingWhileTheSessionReloadsStillEndsTheLoading)
{
    runTask(db_->collection("locations")
                .add(Map{{"userId", kOwner.toStdString()}, {"name", "Through a reload"}, {"created", 7}}));
    struct Case {
        QString account;
        bool refused;
    };
    // The session reloads the same account (its id unknown meanwhile) while the first fetch runs: the
    // list, or the refusal, it brings back is shown all the same.
    for (const Case& c : {Case{kOwner, false}, Case{QStringLiteral("seed-staff"), true}}) {
        SCOPED_TRACE(c.account.toStdString());
        SettableAccountSource session;
        session.setState(AccountState{c.account, std::nullopt, kOwner, false, {}});
        FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
        locations.initialize(&session, std::nullopt);
        ASSERT_TRUE(locations.isLoading());
        session.setState(AccountState{std::nullopt, std::nullopt, kOwner, true, {}});
        locations.initialize(&session, std::nullopt);
        ASSERT_TRUE(waitFor([&] { return !locations.isLoading(); }));
        session.setState(AccountState{c.account, std::nullopt, kOwner, false, {}});
        locations.initialize(&session, std::nullopt);

        EXPECT_TRUE(locations.hasLoaded());
        EXPECT_EQ(locations.error().has_value(), c.refused);
        EXPECT_EQ(std::any_of(locations.locations().begin(), locations.locations().end(),
                              [](const Location& l) { return l.name == QLatin1String("Through a reload"); }),
                  !c.refused);
    }
}

TEST_F(Locations, ACallerThatGoesMidwayNeverLeavesTheHolderLoading)
{
    const QString kept = QString::fromStdString(
        runTask(db_->collection("locations")
                    .add(Map{{"userId", kOwner.toStdString()}, {"name", "Written midway"}, {"created", 8}}))
            .id());
    using Write = std::function<QCoro::Task<>(LocationsProvider&)>;
    struct Case {
        const char* name;
        Write write;
    };
    const std::vector<Case> cases = {
        {"add", [](LocationsProvider& l) { return l.addLocation(named(QStringLiteral("Abandoned"))); }},
        {"update", [kept](LocationsProvider& l) { return l.updateLocation(kept, named(QStringLiteral("Written"))); }},
        {"delete", [](LocationsProvider& l) { return l.deleteLocation(QStringLiteral("no-such-location")); }},
        {"fetch", [](LocationsProvider& l) { return l.fetchLocations(); }},
    };
    // The page that started the work closes while it runs: its scope ends the write (a load runs on in the
    // holder), and the holder is not left loading for good.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
        locations.initialize(&account_, AuthedHttp::owner(QStringLiteral("seed-owner-key")));
        ASSERT_TRUE(waitFor([&] { return locations.hasLoaded() && !locations.isLoading(); }));
        {
            TaskScope page(QStringLiteral("page"));
            page.start([&locations, write = c.write] { return write(locations); });
            // One answer whatever the pointer's type.
            const OneShotHolder& holder = locations;
            ASSERT_TRUE(locations.isLoading());
            ASSERT_TRUE(holder.isLoading());
        }
        EXPECT_TRUE(waitFor([&] { return !locations.isLoading(); }, 1000));
    }
}

TEST_F(Locations, AnAccountChangeSupersedesTheLoadUnderWayAndEndsItsWaiters)
{
    runTask(db_->collection("locations")
                .add(Map{{"userId", kOwner.toStdString()}, {"name", "After the change"}, {"created", 9}}));
    // Bound to an account whose read is refused, then to the owner's while that read and a fetch waiting on
    // it run: only the owner's list lands, and the fetch ends with it.
    SettableAccountSource session;
    session.setState(AccountState{QStringLiteral("seed-staff"), std::nullopt, kOwner, false, {}});
    FinalHolder<LocationsProvider> locations(db_.get(), preferences_);
    locations.initialize(&session, std::nullopt);
    TaskScope page(QStringLiteral("page"));
    bool fetched = false;
    page.start([&locations] { return locations.fetchLocations(); }, [&fetched] { fetched = true; });
    ASSERT_TRUE(locations.isLoading());
    session.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
    locations.initialize(&session, std::nullopt);

    ASSERT_TRUE(waitFor([&] { return fetched && !locations.isLoading(); }));
    EXPECT_EQ(locations.boundAccountId(), kOwner);
    EXPECT_FALSE(locations.error());
    EXPECT_TRUE(std::any_of(locations.locations().begin(), locations.locations().end(),
                            [](const Location& l) { return l.name == QLatin1String("After the change"); }));
    EXPECT_FALSE(waitFor([&] { return locations.error().has_value(); }, 200))
        << "the refused read of the account left landed late";
}

TEST_F(Locations, CameraTokensAreFetchedOncePerSessionAndAgainAfterAFailure)
{
    const AuthedHttp owner = AuthedHttp::owner(QStringLiteral("seed-owner-key"));
    const std::shared_ptr<CameraTokenService> service = CameraTokenService::forSession(owner);
    EXPECT_EQ(CameraTokenService::forSession(owner), service);
    // Two fetches started together share one request and one answer.
    const auto together = [service]() -> QCoro::Task<std::pair<std::optional<CameraAccessToken>, bool>> {
        QCoro::Task<std::optional<CameraAccessToken>> first = service->fetch();
        QCoro::Task<std::optional<CameraAccessToken>> second = service->fetch();
        std::optional<CameraAccessToken> one = co_await std::move(first);
        std::optional<CameraAccessToken> other = co_await std::move(second);
        const bool same = one == other;
        co_return std::make_pair(one, same);
    };
    const auto [a, same] = runTask(together());
    ASSERT_TRUE(a);
    EXPECT_TRUE(same);
    EXPECT_FALSE(a->clientSecret.isEmpty());
    EXPECT_EQ(a->headers().value("CF-Access-Client-Id"), a->clientId.toUtf8());

    // A rotated pair shows only on a forced fetch.
    adminPost(QStringLiteral("rotateCameraToken"), {{"accountId", "seed-owner"}});
    EXPECT_EQ(runTask(service->fetch()), a);
    EXPECT_EQ(runTask(service->fetch()), a) << "a cached pair is handed out more than once";
    const std::optional<CameraAccessToken> rotated = runTask(service->fetch(true));
    ASSERT_TRUE(rotated);
    EXPECT_NE(rotated->clientSecret, a->clientSecret);

    // Acting for another account is another session with its own pair.
    const std::shared_ptr<CameraTokenService> acting = CameraTokenService::forSession(collaborator(kOwner));
    const std::shared_ptr<CameraTokenService> own =
        CameraTokenService::forSession(collaborator(QStringLiteral("seed-member")));
    EXPECT_NE(acting, own);
    const std::optional<CameraAccessToken> ownPair = runTask(own->fetch());
    ASSERT_TRUE(ownPair);
    EXPECT_NE(ownPair->clientId, rotated->clientId);

    // A refused fetch gives none, and the next one asks again.
    const std::shared_ptr<CameraTokenService> refused =
        CameraTokenService::forSession(AuthedHttp::owner(QStringLiteral("no-such-key")));
    EXPECT_FALSE(runTask(refused->fetch()));
    EXPECT_FALSE(runTask(refused->fetch()));
}

TEST_F(Locations, TerminalsAreReadOnlyForClientsAndListedByLabel)
{
    EXPECT_THROW(runTask(db_->collection("terminals").add(Map{{"userId", kOwner.toStdString()}, {"label", "x"}})),
                 std::exception);
    TerminalsProvider terminals(db_.get());
    terminals.initialize(&account_);
    ASSERT_TRUE(waitFor([&] { return !terminals.isLoading(); }));
    EXPECT_FALSE(terminals.error());
    EXPECT_TRUE(terminals.terminals().empty());
}

TEST_F(Locations, TheGeocoderStandInAnswersSearchesAndReverseLookUps)
{
    LocationEndpoints endpoints;
    endpoints.geocoderBaseUrl = sandbox_->baseUrl() + QStringLiteral("/geocoder");
    LocationEndpoints::setForTesting(endpoints);
    HttpClient http;
    const GeocodingService geocoder(http);
    EXPECT_TRUE(runTask(geocoder.autocomplete(QStringLiteral(" Il "))).empty());
    const std::vector<PlaceSuggestion> found = runTask(geocoder.autocomplete(QStringLiteral("ilica zagreb")));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].label, "Ilica 42, 10000 Zagreb, Croatia");
    const std::optional<PlaceSuggestion> near = runTask(geocoder.reverse(found[0].latitude, found[0].longitude));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->label, found[0].label);
    EXPECT_FALSE(runTask(geocoder.reverse(0.5, 0.5)));
    LocationEndpoints::resetForTesting();
}
