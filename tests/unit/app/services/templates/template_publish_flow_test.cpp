/*
 * Drives the publishing of a wizard draft over HTTP against a loopback server: a POST creates the
 * template, a PATCH to the returned id writes its design, and callbacks save the location, set the
 * default template, select the new one and refresh the list. One PublishFlow serves all attempts
 * of a test and remembers the created id and whether the location was saved, so a repeated publish
 * goes on from there. The tests change the prepared answers and failure switches between attempts
 * and then compare the recorded requests and callback counts.
 */
#include "app/config/auth_endpoints.h"
#include "app/l10n/app_localizations.h"
#include "app/models/enroll_form_json.h"
#include "app/models/enroll_presets.h"
#include "app/services/templates/template_publish_flow.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace merovin {
namespace {

using test::runTask;

QByteArray compact(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// Has a name and an issuer but no location, so publishing it must not save one.
TemplateDraft cafeNordGold()
{
    TemplateDraft draft;
    draft.name = QStringLiteral("Gold");
    draft.issuerName = QStringLiteral("Café Nord");
    return draft;
}

// The spaces around the name let a test see that the location is stored trimmed.
TemplateDraft withShop(TemplateDraft draft)
{
    draft.locationName = QStringLiteral(" Café Nord Rivoli ");
    draft.locationAddress = QStringLiteral("12 Rue de Rivoli, 75001 Paris");
    return draft;
}

// The template API on a loopback listener, answering each call with the status prepared for its method;
// the account writes are recorded fakes.
class PublishFlowTest : public ::testing::Test {
protected:
    // The flow finds its server through the shared AuthEndpoints, so the server must be listening
    // and its address set there before the first publish.
    void SetUp() override
    {
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_.baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    // The endpoints outlive the fixture; without the reset, later tests in the same process would
    // call a server that is gone.
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    PublishAccess access() const { return {AuthedHttp::owner(QStringLiteral("key-1"), http_), true, "acct-1"}; }

    // Runs one attempt to its end, with the owner's access unless another is given. An empty
    // result means that the draft was turned away without an outcome, as for a blank name; an
    // outcome with succeeded false carries a text for the user.
    std::optional<PublishOutcome> publish(TemplateDraft draft, std::optional<PublishAccess> given = std::nullopt)
    {
        return runTask(flow_.publish(std::move(draft), given.value_or(access()), texts_.get(), [this] { ++started_; }));
    }

    QList<HttpRequest> requestsOf(const QByteArray& method) const
    {
        QList<HttpRequest> found;
        for (const HttpRequest& request : requests_) {
            if (request.method == method) {
                found.append(request);
            }
        }
        return found;
    }

    std::unique_ptr<AppLocalizations> texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    // Members are destroyed in reverse order, so the declaration order matters: server_ goes
    // before the request list and answers its handler uses, and flow_ goes before the counters its
    // callbacks change.
    QList<HttpRequest> requests_;
    HttpResponse createAnswer_ = HttpResponse::json(201, Json{{"id", "tpl-1"}});
    HttpResponse patchAnswer_ = HttpResponse::json(200, Json::object());
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        // Recorded before the answer is chosen, so refused calls count as well. Anything but a
        // POST gets patchAnswer_.
        requests_.append(request);
        HttpResponse answer = request.method == "POST" ? createAnswer_ : patchAnswer_;
        co_return answer;
    }};

    int started_ = 0;
    QList<std::pair<LocationInput, QString>> locations_;
    bool locationFails_ = false;
    int defaultWrites_ = 0;
    bool defaultFails_ = false;
    QStringList selected_;
    int refreshes_ = 0;
    // The flow reads this through stillOpen. When it is false the template is still published, but
    // it is not selected and the list is not refreshed.
    bool open_ = true;
    PublishFlow flow_{PublishSinks{
                          .addLocation = [this](LocationInput input, QString owner) -> QCoro::Task<> {
                              // Recorded before the failure switch is looked at, so a failed save
                              // followed by a good one leaves two entries.
                              locations_.append({input, owner});
                              if (locationFails_) {
                                  throw std::runtime_error("locations answered 500");
                              }
                              co_return;
                          },
                          .setDefaultTemplate = [this](TemplateRecord) -> QCoro::Task<> {
                              // Counts attempts, not successes, since the failure comes after it.
                              ++defaultWrites_;
                              if (defaultFails_) {
                                  throw std::runtime_error("preferences are read-only");
                              }
                              co_return;
                          },
                          .selectTemplate = [this](QString id, TemplateRecord) { selected_.append(id); },
                          .refreshTemplates = [this]() -> QCoro::Task<> {
                              ++refreshes_;
                              co_return;
                          },
                          .stillOpen = [this] { return open_; },
                      },
                      QStringLiteral("Designer")};
};

TEST_F(PublishFlowTest, SendsTheCreateBodyThenTheDesignWithTheBrandFormAndNoLocations)
{
    const TemplateDraft draft = cafeNordGold();
    const auto outcome = publish(draft);

    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded);
    EXPECT_EQ(outcome->createdId, QStringLiteral("tpl-1"));
    EXPECT_EQ(started_, 1);
    const QList<HttpRequest> creates = requestsOf("POST");
    ASSERT_EQ(creates.size(), 1);
    EXPECT_EQ(creates[0].rawPath, "/api/templates");
    // No design goes out with the create call. The pass and the enroll form follow in the PATCH,
    // whose path needs the id from this answer.
    EXPECT_EQ(creates[0].body, R"({"name":"Gold","type":"loyalty","enableBarcode":true,"enableNFC":false,)"
                               R"("requireAuthentication":false,"cardSharing":"MULTIPLE_HOLDERS"})");
    const QList<HttpRequest> patches = requestsOf("PATCH");
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(patches[0].rawPath, "/api/templates/tpl-1");
    // The whole body is compared, so an additional member such as a list of locations would fail
    // the test.
    const Json expected = {
        {"pass", draft.buildPassJson()},
        {"enrollForm",
         enrollFormObject(fixedEnrollPresets().front(), QStringLiteral("Café Nord"), draft.enroll, nullptr)},
    };
    EXPECT_EQ(patches[0].body, compact(expected));
    // Ties front() to the brand look, so a change in the order of the presets cannot quietly
    // change what the comparison above proves.
    EXPECT_EQ(fixedEnrollPresets().front().id, QStringLiteral("brand"));
    EXPECT_TRUE(locations_.isEmpty());
    EXPECT_EQ(defaultWrites_, 1);
    EXPECT_EQ(selected_, QStringList{"tpl-1"});
    EXPECT_EQ(refreshes_, 1);
}

TEST_F(PublishFlowTest, AFixedLookIsStoredAsItselfAndAnyOtherIdAsBrand)
{
    struct Case {
        QString id;
        QString stored;
    };
    // An unknown id is no error: it resolves to the brand preset, just as "yours" does.
    for (const Case& c :
         {Case{"yours", "brand"}, Case{"dark", "dark"}, Case{"light", "light"}, Case{"unknown", "brand"}}) {
        EXPECT_EQ(publishedEnrollPreset(c.id).id, c.stored) << c.id.toStdString();
    }
}

TEST_F(PublishFlowTest, RetryAfterAFailedDesignWriteCreatesNothingAgainAndSavesTheLocationOnce)
{
    // Only the PATCH fails, so the template already exists on the server without its design. The
    // outcome therefore reports a failure and still gives the id.
    patchAnswer_ = HttpResponse::json(500, Json{{"error", "boom"}});
    const auto failed = publish(withShop(cafeNordGold()));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->succeeded);
    EXPECT_EQ(failed->errorText, texts_->wizardDesignSaveFailed());
    EXPECT_EQ(failed->createdId, QStringLiteral("tpl-1"));

    // Back, an edit, then Create again: only the design goes out, with the edited draft.
    patchAnswer_ = HttpResponse::json(200, Json::object());
    // Now the PATCH goes through and the default-template write fails. The user sees the same text
    // as for a failed PATCH, but the location already counts as saved.
    defaultFails_ = true;
    TemplateDraft edited = withShop(cafeNordGold());
    edited.backgroundColor = QStringLiteral("#1e7e3b");
    const auto defaultFailed = publish(edited);
    ASSERT_TRUE(defaultFailed);
    EXPECT_EQ(defaultFailed->errorText, texts_->wizardDesignSaveFailed());
    EXPECT_TRUE(flow_.locationSaved());

    defaultFails_ = false;
    const auto retried = publish(edited);
    ASSERT_TRUE(retried);
    EXPECT_TRUE(retried->succeeded);
    // Three attempts make one POST and three PATCHes: the id is reused, while the design is
    // written anew each time, so the server ends up with the last edit.
    EXPECT_EQ(requestsOf("POST").size(), 1);
    const QList<HttpRequest> patches = requestsOf("PATCH");
    ASSERT_EQ(patches.size(), 3);
    for (const HttpRequest& patch : patches) {
        EXPECT_EQ(patch.rawPath, "/api/templates/tpl-1");
    }
    EXPECT_TRUE(patches.last().body.contains(R"("backgroundColor":"#1e7e3b")"));
    ASSERT_EQ(locations_.size(), 1);
    EXPECT_EQ(locations_[0].first.name, QStringLiteral("Café Nord Rivoli"));
    EXPECT_EQ(locations_[0].first.address, QStringLiteral("12 Rue de Rivoli, 75001 Paris"));
    EXPECT_EQ(locations_[0].second, QStringLiteral("acct-1"));
    // The two failed attempts selected nothing; the selection waits for an attempt that succeeds.
    EXPECT_EQ(selected_, QStringList{"tpl-1"});
}

TEST_F(PublishFlowTest, AFailedLocationIsOnlyLoggedAndTriedAgainNextTime)
{
    // A location that cannot be saved does not fail the publish. locationSaved() stays false, and
    // so the next publish tries the location again, without a second POST.
    locationFails_ = true;
    const auto first = publish(withShop(cafeNordGold()));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->succeeded);
    EXPECT_FALSE(flow_.locationSaved());
    locationFails_ = false;
    publish(withShop(cafeNordGold()));
    EXPECT_EQ(locations_.size(), 2);
    EXPECT_TRUE(flow_.locationSaved());
    EXPECT_EQ(requestsOf("POST").size(), 1);

    struct Case {
        const char* name;
        std::optional<QString> locationName;
        bool confirmed;
    };
    for (const Case& c : {Case{"blank name", QStringLiteral("   "), true}, Case{"no name", std::nullopt, true},
                          Case{"not confirmed", QStringLiteral("Rivoli"), false}}) {
        TemplateDraft draft = cafeNordGold();
        draft.locationName = c.locationName;
        draft.locationConfirmed = c.confirmed;
        locations_.clear();
        publish(draft);
        EXPECT_TRUE(locations_.isEmpty()) << c.name;
    }
}

TEST_F(PublishFlowTest, CreateFailuresShowTheirTextsAndKeepNoId)
{
    struct Case {
        const char* name;
        HttpResponse answer;
        QString text;
    };
    // The server's own words reach the user only in the 400 case; the same "Name taken" under 500
    // gives the general server text. A 201 without an id is a failure too, because a PATCH would
    // have no template to address.
    const std::vector<Case> cases = {
        {"401", HttpResponse::json(401, Json{{"error", "no"}}), texts_->wizardNoCreatePermission()},
        {"400 named", HttpResponse::json(400, Json{{"error", "Name taken"}}),
         texts_->wizardCreateFailedInvalid(QStringLiteral("Name taken"))},
        {"500", HttpResponse::json(500, Json{{"error", "Name taken"}}), texts_->wizardCreateFailedServer()},
        {"no id", HttpResponse::json(201, Json::object()), texts_->wizardCreateFailed()},
    };
    // The cases share one flow. Since no id is kept after a failure, each case sends its own POST
    // and meets its own answer.
    for (const Case& c : cases) {
        createAnswer_ = c.answer;
        const auto outcome = publish(cafeNordGold());
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->succeeded) << c.name;
        EXPECT_EQ(outcome->errorText, c.text) << c.name;
        EXPECT_FALSE(outcome->createdId) << c.name;
    }
    EXPECT_TRUE(requestsOf("PATCH").isEmpty());

    // With the listener stopped there is no status to go by, so the general create text is shown.
    server_.stop();
    const auto refused = publish(cafeNordGold());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorText, texts_->wizardCreateFailed());
    EXPECT_EQ(defaultWrites_, 0);
}

TEST_F(PublishFlowTest, ChecksBeforeAnyRequestAndLeavesTheSelectionOnceClosed)
{
    // A blank name gives no outcome at all, while a missing key or a missing right gives one with
    // a text to show. None of the three sends a request or calls the start callback.
    EXPECT_FALSE(publish([] {
        TemplateDraft draft = cafeNordGold();
        draft.name = QStringLiteral("  ");
        return draft;
    }()));
    const auto signedOut = publish(cafeNordGold(), PublishAccess{std::nullopt, true, "acct-1"});
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->errorText, texts_->wizardMissingApiKey());
    PublishAccess refused = access();
    refused.mayCreate = false;
    const auto noRight = publish(cafeNordGold(), refused);
    ASSERT_TRUE(noRight);
    EXPECT_EQ(noRight->errorText, texts_->wizardNoCreatePermission());
    EXPECT_TRUE(requests_.isEmpty());
    EXPECT_EQ(started_, 0);

    // Closing does not cancel the work: the template is created and made the default, and only the
    // steps that touch the open view are left out.
    open_ = false;
    const auto closed = publish(cafeNordGold());
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->succeeded);
    EXPECT_EQ(defaultWrites_, 1);
    EXPECT_TRUE(selected_.isEmpty());
    EXPECT_EQ(refreshes_, 0);
}

} // namespace
} // namespace merovin
