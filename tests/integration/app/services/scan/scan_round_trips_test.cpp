#include "scan_flow_fixture.h"

#include "platform/async/local_zone.h"

#include <QDateTime>
#include <algorithm>

using namespace merovin;
using namespace merovin::test;
using firestore::Map;

namespace {

// Every answer of this suite's sandbox waits this long, as from a service far away: calls made side by side
// overlap, calls made one after another do not.
constexpr int kAnswerDelayMs = 120;

// The start and end of each call the client sends while recording.
struct CallTimes {
    HttpClient forwarder;
    QElapsedTimer clock;
    bool recording = false;
    std::vector<std::pair<qint64, qint64>> calls;

    CallTimes()
    {
        clock.start();
        install();
    }
    ~CallTimes() { HttpClient::setTransportForTesting({}); }
    void install()
    {
        HttpClient::setTransportForTesting([this](HttpCall call) { return forward(std::move(call)); });
    }
    QCoro::Task<HttpResponse> forward(HttpCall call)
    {
        // The forwarder's own call goes to the network: the hook is off only while that call starts.
        HttpClient::setTransportForTesting({});
        const qint64 start = clock.elapsed();
        QCoro::Task<HttpResponse> sending = forwarder.send(std::move(call));
        install();
        const bool recorded = recording;
        HttpResponse response = co_await std::move(sending);
        if (recorded) {
            calls.emplace_back(start, clock.elapsed());
        }
        co_return response;
    }
    // The longest chain of calls each of which began only after the one before it had its answer.
    int sequentialRoundTrips() const
    {
        std::vector<std::pair<qint64, qint64>> byEnd = calls;
        std::sort(byEnd.begin(), byEnd.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<int> chain(byEnd.size(), 1);
        int longest = 0;
        for (std::size_t i = 0; i < byEnd.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (byEnd[j].second <= byEnd[i].first) {
                    chain[i] = std::max(chain[i], chain[j] + 1);
                }
            }
            longest = std::max(longest, chain[i]);
        }
        return longest;
    }
};

QString dayFromToday(int days)
{
    return LocalZone::current().calendarDay(QDateTime::currentMSecsSinceEpoch()).addDays(days).toString(Qt::ISODate);
}

class DistantScanFlow : public ScanFlow {
protected:
    static void SetUpTestSuite()
    {
        startSandbox({}, {QStringLiteral("--answer-delay-ms"), QString::number(kAnswerDelayMs)});
    }
};

} // namespace

// A tap that reads the pass's history, names its member from the member record and records the scan costs the
// look-up, the history read beside the member's name and the commit: three round trips before the result.
TEST_F(DistantScanFlow, ATapWaitsForThreeRoundTripsBeforeItsResult)
{
    runTask(owner_.db->collection("templates")
                .doc("gym")
                .set(Map{{"userId", owner_.uid.toStdString()}, {"name", "Gym"}, {"type", "generic"}, {"created", 1}}));
    runTask(owner_.db->collection("membership_plans")
                .doc("plan-daily")
                .set(Map{{"userId", owner_.uid.toStdString()},
                         {"name", "Daily"},
                         {"isActive", true},
                         {"dailyEntranceLimit", 3},
                         {"created", 1}}));
    runTask(owner_.db->collection("members").doc("m-far").set(
        Map{{"userId", owner_.uid.toStdString()}, {"name", "Lea Babić"}}));
    const std::string until = dayFromToday(30).toStdString();
    addPass(owner_, "pass-daily",
            Map{{"redemptionValue", "RV-DAILY"},
                {"templateId", "gym"},
                {"memberId", "m-far"},
                {"membershipPlanId", "plan-daily"},
                {"customFields", Map{{"validUntil", until}}}});
    addPass(owner_, "pass-arrivals",
            Map{{"redemptionValue", "RV-ARRIVALS"},
                {"templateId", "gym"},
                {"customFields",
                 Map{{"validUntil", until}, {"membershipMaxArrivals", "10"}, {"membershipArrivals", "2"}}}});
    addPass(owner_, "pass-numeric",
            Map{{"redemptionValue", "40512"},
                {"templateId", "gym"},
                {"memberId", "m-far"},
                {"membershipPlanId", "plan-daily"},
                {"customFields", Map{{"validUntil", until}}}});
    SettableAccountSource account;
    account.setState(AccountState{owner_.uid, std::nullopt, owner_.uid, false, {}});
    TemplatesProvider templates(owner_.db.get());
    templates.initialize(&account);
    runTask(templates.loadTemplates());
    MembershipPlansProvider plans(owner_.db.get());
    plans.initialize(&account);
    runTask(plans.loadPlans());

    struct Case {
        const char* name;
        const char* payload;
        const char* passId;
    };
    const Case cases[] = {{"daily limit and the member's name", "RV-DAILY", "pass-daily"},
                          {"arrivals", "RV-ARRIVALS", "pass-arrivals"},
                          {"numeric: redemption and NFC values side by side", "40512", "pass-numeric"}};
    CallTimes times;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassValidatorContext context;
        context.l10n = shell_.l10n.get();
        context.effectiveUserId = owner_.uid;
        context.restClient = AuthedHttp::owner(owner_.apiKey);
        readValidationHolders(context, &templates, &plans, nullptr);
        context.db = owner_.db.get();
        context.notifier = &notifier_;
        context.preferences = preferences_;
        context.deskId = QStringLiteral("desk-far");
        times.calls.clear();
        times.recording = true;
        const PassValidationResult result = runTask(PassValidator::validatePass(
            QString::fromLatin1(c.payload), owner_.uid, std::move(context), QStringLiteral("apple")));
        times.recording = false;
        EXPECT_TRUE(result.isValid) << result.message.value_or(QString()).toStdString();
        EXPECT_EQ(result.passId, QString::fromLatin1(c.passId));
        EXPECT_EQ(times.sequentialRoundTrips(), 3);
        ASSERT_TRUE(waitFor([&] { return eventsOf(owner_, c.passId).size() == 1u; }));
    }
    const Map event = eventsOf(owner_, "pass-daily")[0].data();
    EXPECT_EQ(*event.find("memberName"), firestore::Value("Lea Babić"));
}
