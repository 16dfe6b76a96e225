/*
 * Freezes and unfreezes passes against the sandbox and reads the stored pass back from the server
 * after each step. In one test both the API and the document service accept the change; in the
 * other a local proxy refuses the document commit, while the API call still succeeds. Both tests
 * give the service its document client, credentials and texts through one helper, and both freeze
 * a pass before they unfreeze it. An empty optional stands for full success, a returned text for a
 * notice, and an exception for a failure.
 */
#include "scan_flow_fixture.h"

#include "app/services/passes/pass_freezing_service.h"
#include "platform/http/loopback_server.h"

using namespace merovin;
using namespace merovin::test;
using firestore::Map;
using firestore::Value;

namespace {

QString dayFromToday(int days)
{
    // Days are added to a calendar date and not as milliseconds, so a daylight-saving change in
    // between cannot shift the result. With 15 March as today, -10 gives 5 March, in the form
    // 2024-03-05.
    return LocalZone::current().calendarDay(QDateTime::currentMSecsSinceEpoch()).addDays(days).toString(Qt::ISODate);
}

// A member's plan pass as enrolment and the plan wrote it.
Map planFields(const QString& validFrom)
{
    // Counts and flags are stored as text, so later comparisons are between strings such as "3"
    // and not numbers.
    return Map{{"membershipType", "Ten visits"},       {"membershipArrivals", "3"},
               {"membershipMaxArrivals", "10"},        {"isEmployeePass", "false"},
               {"email", "ana@example.test"},          {"phone", "+385 91 000 0001"},
               {"validFrom", validFrom.toStdString()}, {"validUntil", dayFromToday(30).toStdString()}};
}

// The document service of the sandbox, except that every commit is refused for good.
class CommitRefusingProxy {
public:
    explicit CommitRefusingProxy(QString upstream)
        : server_([upstream](HttpRequest request) -> QCoro::Task<HttpResponse> {
              // Commits alone are turned away; other requests go on to the real service, so reads
              // through the same client still work.
              if (request.method == "POST" && request.rawPath.endsWith(":commit")) {
                  co_return HttpResponse::json(403, {{"error",
                                                      {{"code", 403},
                                                       {"message", "Missing or insufficient permissions."},
                                                       {"status", "PERMISSION_DENIED"}}}});
              }
              HttpCall call;
              call.method = request.method;
              call.url = QUrl(upstream + QString::fromUtf8(request.target));
              // The token and the body type are passed on by hand. Headers such as Host belong to
              // the connection with the proxy and are left behind.
              for (const char* name : {"Authorization", "Content-Type"}) {
                  if (request.headers.contains(name)) {
                      call.headers.set(name, request.header(name));
                  }
              }
              call.body = request.body;
              HttpClient http;
              HttpResponse answer = co_await http.send(std::move(call));
              co_return answer;
          })
    {
        // Listening starts in the constructor, so url() can be used as soon as the proxy exists. A
        // fatal gtest assertion cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(server_.listen());
    }
    QString url() const { return server_.baseUrl().toString(); }

private:
    LoopbackHttpServer server_;
};

class PassFreezing : public ScanFlow {
protected:
    // Credentials are the owner's in both tests and just the document client differs. db and texts
    // are plain pointers, so their objects must outlive the task that uses them.
    PassUpdateAccess accessWith(firestore::Firestore* db)
    {
        PassUpdateAccess access;
        access.db = db;
        access.client = AuthedHttp::owner(owner_.apiKey);
        access.texts = shell_.l10n.get();
        return access;
    }
};

TEST_F(PassFreezing, AFreezeAndItsEndKeepEveryOtherFieldOfThePassAtTheApiAndInTheDocument)
{
    addPass(owner_, "pass-frozen", Map{{"customFields", planFields(dayFromToday(-10))}});
    const std::optional<QString> frozen = runTask(PassFreezingService::freezePass(
        accessWith(owner_.db.get()), 7, "pass-frozen", QDateTime::currentMSecsSinceEpoch()));
    EXPECT_FALSE(frozen);
    Map custom = passOf(owner_, "pass-frozen").find("customFields")->asMap();
    EXPECT_TRUE(PassFreezingService::isPassCurrentlyFrozen(passOf(owner_, "pass-frozen")));
    // The two dates are left out of the comparison, since they are what a freeze is about. The
    // size check covers the rest: eight keys before and eight after, so the freeze adds no extra
    // key to customFields.
    const Map before = planFields(dayFromToday(-10));
    for (const char* key :
         {"membershipType", "membershipArrivals", "membershipMaxArrivals", "isEmployeePass", "email", "phone"}) {
        ASSERT_TRUE(custom.contains(key)) << key;
        EXPECT_EQ(*custom.find(key), *before.find(key)) << key;
    }
    EXPECT_EQ(custom.size(), before.size());

    const std::optional<QString> unfrozen =
        runTask(PassFreezingService::unfreezePass(accessWith(owner_.db.get()), "pass-frozen"));
    EXPECT_FALSE(unfrozen);
    custom = passOf(owner_, "pass-frozen").find("customFields")->asMap();
    EXPECT_FALSE(PassFreezingService::isPassCurrentlyFrozen(passOf(owner_, "pass-frozen")));
    EXPECT_EQ(*custom.find("email"), Value("ana@example.test"));
    EXPECT_EQ(*custom.find("membershipArrivals"), Value("3"));
    EXPECT_EQ(custom.size(), before.size());
}

TEST_F(PassFreezing, ADocumentWriteRefusedAfterTheApiTookTheDatesIsANoticeNotAFailure)
{
    CommitRefusingProxy proxy(sandbox_->serviceUrl(BackendService::documents));
    firestore::FirestoreSettings settings = owner_.db->settings();
    // Same settings and same sign-in, with a different address. The proxy is declared before this
    // client and is therefore destroyed after it.
    settings.baseUrl = proxy.url();
    firestore::Firestore refusing(settings, owner_.auth->idTokenProvider());
    // The text in brackets depends on the reason, so the part before the first bracket is
    // compared. Without a bracket indexOf gives -1, and left(-1) keeps the whole text.
    const QString notice = shell_.l10n->passDatesNotSavedHere(QString());
    const QString lead = notice.left(notice.indexOf(QLatin1Char('(')));

    addPass(owner_, "pass-half", Map{{"customFields", planFields(dayFromToday(-10))}});
    const std::optional<QString> frozen = runTask(
        PassFreezingService::freezePass(accessWith(&refusing), 7, "pass-half", QDateTime::currentMSecsSinceEpoch()));
    ASSERT_TRUE(frozen) << "the pass is frozen: no failure";
    EXPECT_TRUE(frozen->startsWith(lead)) << frozen->toStdString();
    // Read through the owner's own client and not the refusing one, so this shows the state the
    // server really holds.
    EXPECT_TRUE(PassFreezingService::isPassCurrentlyFrozen(passOf(owner_, "pass-half")));

    const std::optional<QString> unfrozen =
        runTask(PassFreezingService::unfreezePass(accessWith(&refusing), "pass-half"));
    ASSERT_TRUE(unfrozen) << "the pass is unfrozen: no failure";
    EXPECT_TRUE(unfrozen->startsWith(lead)) << unfrozen->toStdString();
    EXPECT_FALSE(PassFreezingService::isPassCurrentlyFrozen(passOf(owner_, "pass-half")));

    // A refusal of the API itself still fails, and nothing changes.
    EXPECT_THROW(runTask(PassFreezingService::freezePass(accessWith(&refusing), 7, "pass-nobody-has",
                                                         QDateTime::currentMSecsSinceEpoch())),
                 Error);
}

} // namespace
