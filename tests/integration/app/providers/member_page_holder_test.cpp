#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "platform/async/completion.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "tests/support/account_sandbox.h"
#include "tests/support/cloud_session.h"

#include <QSignalSpy>
#include <QUuid>
#include <map>

namespace merovin::test {
namespace {

using firestore::Map;
using Phase = MemberPageHolder::Phase;
using Step = MemberPageHolder::Step;

constexpr int64_t kNowMs = 1'760'000'000'000;

// The seeded owner signed in, a template of its own, and the member page's reads going through a loopback
// proxy of the document store that names each read (member, template, passes, activity) in the order asked,
// and can hold a read's answer back or refuse the read.
class MemberPageHolderTest : public AccountSandbox {
protected:
    void SetUp() override
    {
        AccountSandbox::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        user_ = std::make_unique<UserDataProvider>(clients_);
        signIn(*user_, "owner@seed.merovin.test", "owner-pass-1");
        ASSERT_TRUE(proxy_.listen());
        store_ = makeFirestore(proxy_.baseUrl().toString(), &FirebaseApp::instance().auth());
        data_ = std::make_shared<const MemberData>(store_.get(), clients_, [this] { return user_->authedHttp(); });
        templateId_ = QStringLiteral("tpl-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        runTask(db().collection("templates")
                    .doc(templateId_.toStdString())
                    .set(Map{{"userId", std::string("seed-owner")},
                             {"name", std::string("Gym")},
                             {"type", std::string("generic")},
                             {"enrollForm", std::string(R"({"fields":[{"id":"name","type":"name"},)"
                                                        R"({"id":"goal","type":"text","label":"Goal"}]})")}}));
    }
    void TearDown() override
    {
        holder_.reset();
        for (auto& [kind, gate] : holds_) {
            gate.complete();
        }
        drainEvents(2);
        store_.reset();
        user_.reset();
        AccountSandbox::TearDown();
    }

    firestore::Firestore& db() { return clients_->firestore(); }

    QString addMember(Map fields)
    {
        fields.set("userId", std::string("seed-owner"));
        if (!fields.find("templateId")) {
            fields.set("templateId", templateId_.toStdString());
        }
        return QString::fromStdString(runTask(db().collection("members").add(fields)).id());
    }

    void addPass(const QString& memberId, const char* note)
    {
        runTask(db().collection("passes").add(Map{{"userId", std::string("seed-owner")},
                                                  {"memberId", memberId.toStdString()},
                                                  {"templateId", templateId_.toStdString()},
                                                  {"isValid", true},
                                                  {"created", kNowMs},
                                                  {"customFields", Map{{"note", std::string(note)}}}}));
    }

    void addEvent(const QString& memberId)
    {
        runTask(db().collection("scan_events")
                    .add(Map{{"userId", std::string("seed-owner")},
                             {"memberId", memberId.toStdString()},
                             {"passId", std::string("pass-x")},
                             {"templateId", templateId_.toStdString()},
                             {"eventType", std::string("scan")},
                             {"isValid", true},
                             {"scanTime", kNowMs - 60'000}}));
    }

    MemberPageHolder& open(const QString& memberId)
    {
        holder_ = std::make_unique<MemberPageHolder>(memberId, data_, user_.get());
        failures_ = std::make_unique<QSignalSpy>(holder_.get(), &MemberPageHolder::stepFailed);
        holder_->load();
        return *holder_;
    }

    // Every step of the load under way has ended, its activity included.
    bool settled() const
    {
        return holder_->phase() != Phase::loading && !holder_->templateLoading() && !holder_->passesLoading() &&
               !holder_->activity()->loadingFirstPage();
    }

    // The answer to the next read of `kind` waits until the gate opens.
    Completion<void> hold(const QString& kind) { return holds_[kind] = Completion<void>(); }

    // The reads asked for in order, a run of reads of one kind (a page and its wallet events) named once.
    QStringList askedInOrder() const
    {
        QStringList order;
        for (const QString& kind : asked_) {
            if (order.isEmpty() || order.back() != kind) {
                order << kind;
            }
        }
        return order;
    }

    QList<Step> failedSteps() const
    {
        QList<Step> steps;
        for (const QList<QVariant>& failure : *failures_) {
            steps << failure.front().value<Step>();
        }
        return steps;
    }

    static QString kindOf(const HttpRequest& request)
    {
        const QByteArray said = request.target + request.body;
        if (said.contains("documents/members/")) {
            return QStringLiteral("member");
        }
        if (said.contains("documents/templates/")) {
            return QStringLiteral("template");
        }
        // The member's passes come oldest first; the activity's wallet events read them unordered.
        if (said.contains("\"passes\"") && said.contains("orderBy")) {
            return QStringLiteral("passes");
        }
        if (said.contains("\"scan_events\"") || said.contains("\"passes\"")) {
            return QStringLiteral("activity");
        }
        return QStringLiteral("other");
    }

    QCoro::Task<HttpResponse> serve(HttpRequest request)
    {
        const QString kind = kindOf(request);
        asked_ << kind;
        if (refused_.contains(kind)) {
            HttpResponse refused;
            refused.status = 400;
            refused.headers.set("Content-Type", "application/json");
            refused.body = R"({"error":{"code":400,"message":"read refused","status":"FAILED_PRECONDITION"}})";
            co_return refused;
        }
        std::optional<Completion<void>> gate;
        if (const auto held = holds_.find(kind); held != holds_.end()) {
            gate = held->second;
            holds_.erase(held);
        }
        HttpCall call;
        call.method = request.method;
        call.url = QUrl(sandbox_->serviceUrl(BackendService::documents) + QString::fromLatin1(request.target));
        call.headers = request.headers;
        call.headers.remove("Host");
        call.body = request.body;
        HttpResponse answer = co_await http_->send(call);
        if (gate) {
            // Read now, answered once the gate opens: a held answer carries what was stored before.
            QCoro::Task<> waiting = gate->wait();
            co_await std::move(waiting);
        }
        co_return answer;
    }

    std::unique_ptr<UserDataProvider> user_;
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
    QStringList asked_;
    QSet<QString> refused_;
    std::map<QString, Completion<void>> holds_;
    LoopbackHttpServer proxy_{[this](HttpRequest request) { return serve(std::move(request)); }};
    std::unique_ptr<firestore::Firestore> store_;
    std::shared_ptr<const MemberData> data_;
    QString templateId_;
    std::unique_ptr<MemberPageHolder> holder_;
    std::unique_ptr<QSignalSpy> failures_;
};

TEST_F(MemberPageHolderTest, LoadsTheMemberThenItsTemplateThenItsPassesThenItsActivity)
{
    const QString member = addMember(Map{{"name", std::string("Ana Order")}});
    addPass(member, "first");
    addEvent(member);
    Completion<void> templateRead = hold(QStringLiteral("template"));
    MemberPageHolder& page = open(member);

    ASSERT_TRUE(waitFor([&] { return asked_.contains(QStringLiteral("template")); }));
    drainEvents(4);
    EXPECT_EQ(page.phase(), Phase::ready);
    EXPECT_EQ(page.member()->name, QStringLiteral("Ana Order"));
    EXPECT_TRUE(page.templateLoading());
    EXPECT_TRUE(page.passesLoading()) << "the passes show as loading before their step";
    EXPECT_FALSE(asked_.contains(QStringLiteral("passes"))) << "no step starts before the one before it ends";

    templateRead.complete();
    ASSERT_TRUE(waitFor([&] { return settled() && page.activity()->events().size() == 1; }));
    EXPECT_EQ(askedInOrder(), (QStringList{QStringLiteral("member"), QStringLiteral("template"),
                                           QStringLiteral("passes"), QStringLiteral("activity")}));
    ASSERT_TRUE(page.passTemplate().has_value());
    EXPECT_EQ(page.enrolFields().size(), 2u);
    ASSERT_EQ(page.passes().size(), 1u);
    EXPECT_TRUE(failedSteps().isEmpty());
}

TEST_F(MemberPageHolderTest, ASupersededPassesLoadNeverLands)
{
    const QString member = addMember(Map{{"name", std::string("Ben Newer")}});
    addPass(member, "first");
    MemberPageHolder& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));
    const int shown = page.passesShown();

    // The first reload reads one pass and is held; a second pass is written; the next reload reads both.
    Completion<void> staleRead = hold(QStringLiteral("passes"));
    page.reloadPasses(true);
    ASSERT_TRUE(waitFor([&] { return asked_.count(QStringLiteral("passes")) == 2; }));
    addPass(member, "second");
    page.reloadPasses(true);
    ASSERT_TRUE(waitFor([&] { return page.passes().size() == 2; }));
    staleRead.complete();
    drainEvents(6);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    EXPECT_EQ(page.passes().size(), 2u) << "the held answer with one pass never landed";
    EXPECT_EQ(page.passesShown(), shown + 1);
}

TEST_F(MemberPageHolderTest, APassesReloadDuringTheTemplateStepTakesTheTemplateOver)
{
    const QString member = addMember(Map{{"name", std::string("Cleo Cover")}});
    addPass(member, "first");
    Completion<void> templateRead = hold(QStringLiteral("template"));
    MemberPageHolder& page = open(member);
    ASSERT_TRUE(waitFor([&] { return asked_.contains(QStringLiteral("template")); }));

    page.reloadPasses(true); // a pass was written while the template loads
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));
    templateRead.complete();
    drainEvents(4);
    EXPECT_TRUE(page.passTemplate().has_value()) << "the superseded template step ran again";
    EXPECT_FALSE(page.templateLoading());
    EXPECT_EQ(asked_.count(QStringLiteral("template")), 2);
    EXPECT_EQ(asked_.count(QStringLiteral("passes")), 1) << "the first load never reached its passes";
}

TEST_F(MemberPageHolderTest, ASilentReloadKeepsWhatIsShownUntilEachStepLands)
{
    const QString member = addMember(Map{{"name", std::string("Dora Before")}});
    addPass(member, "first");
    addEvent(member);
    MemberPageHolder& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.activity()->events().size() == 1; }));

    runTask(db().collection("members").doc(member.toStdString()).update(Map{{"name", std::string("Dora After")}}));
    addPass(member, "second");
    Completion<void> memberRead = hold(QStringLiteral("member"));
    Completion<void> activityRead = hold(QStringLiteral("activity"));
    page.reload(true);
    ASSERT_TRUE(waitFor([&] { return asked_.count(QStringLiteral("member")) == 2; }));
    drainEvents(4);
    EXPECT_EQ(page.phase(), Phase::ready);
    EXPECT_EQ(page.member()->name, QStringLiteral("Dora Before"));
    EXPECT_FALSE(page.templateLoading());
    EXPECT_FALSE(page.passesLoading());
    EXPECT_EQ(page.passes().size(), 1u);

    memberRead.complete();
    ASSERT_TRUE(waitFor([&] { return page.passes().size() == 2; }));
    EXPECT_EQ(page.member()->name, QStringLiteral("Dora After"));
    ASSERT_TRUE(waitFor([&] { return page.activity()->loadingFirstPage(); }));
    EXPECT_FALSE(page.activityLoading()) << "a silent reload keeps the activity's rows";
    EXPECT_EQ(page.activity()->events().size(), 1u);
    activityRead.complete();
    ASSERT_TRUE(waitFor([&] { return settled(); }));

    // A reload that is not silent shows every step as loading again.
    page.reload(false);
    EXPECT_EQ(page.phase(), Phase::loading);
    EXPECT_FALSE(page.member().has_value());
    EXPECT_TRUE(page.templateLoading());
    EXPECT_TRUE(page.passesLoading());
    ASSERT_TRUE(waitFor([&] { return settled() && page.phase() == Phase::ready; }));
}

// A failed template or passes step is reported and the load goes on; a failed or missing member ends it.
TEST_F(MemberPageHolderTest, AFailedStepIsReportedAndOnlyTheMembersEndsTheLoad)
{
    const QString withoutTemplate = addMember(Map{{"name", std::string("Eli Lost")}, {"templateId", "tpl-gone"}});
    addPass(withoutTemplate, "first");
    MemberPageHolder& lost = open(withoutTemplate);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    EXPECT_EQ(failedSteps(), QList<Step>{Step::passTemplate});
    EXPECT_TRUE(failures_->front().at(1).toString().contains(QStringLiteral("Template not found")));
    EXPECT_FALSE(lost.passTemplate().has_value());
    EXPECT_EQ(lost.passes().size(), 1u) << "the passes load after a failed template";
    EXPECT_TRUE(asked_.contains(QStringLiteral("activity")));

    // Refused passes keep the ones shown and the activity still reloads.
    refused_ = {QStringLiteral("passes")};
    asked_.clear();
    lost.reloadPasses(false);
    ASSERT_TRUE(waitFor([&] { return settled() && failedSteps().size() == 2; }));
    EXPECT_EQ(failedSteps().back(), Step::passes);
    EXPECT_EQ(lost.passes().size(), 1u);
    EXPECT_FALSE(lost.passesLoading());
    EXPECT_EQ(askedInOrder(), (QStringList{QStringLiteral("passes"), QStringLiteral("activity")}));
    refused_.clear();

    const struct {
        const char* name;
        std::function<QString()> member;
        QSet<QString> refused;
        Phase phase;
        QList<Step> failed;
    } cases[] = {
        {"refused",
         [&] {
             return addMember(Map{{"name", std::string("Fay Refused")}});
         },
         {QStringLiteral("member")},
         Phase::failed,
         {Step::member}},
        {"a name that is no text",
         [&] {
             return addMember(Map{{"name", int64_t(7)}});
         },
         {},
         Phase::failed,
         {Step::member}},
        {"missing", [] { return QStringLiteral("no-such-member"); }, {}, Phase::notFound, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = c.member();
        refused_ = c.refused;
        asked_.clear();
        MemberPageHolder& page = open(id);
        ASSERT_TRUE(waitFor([&] { return page.phase() != Phase::loading; }));
        drainEvents(4);
        EXPECT_EQ(page.phase(), c.phase);
        EXPECT_FALSE(page.member().has_value());
        EXPECT_EQ(failedSteps(), c.failed);
        EXPECT_FALSE(page.templateLoading());
        EXPECT_FALSE(page.passesLoading());
        EXPECT_EQ(askedInOrder(), QStringList{QStringLiteral("member")}) << "nothing is read after the member";
    }
}

} // namespace
} // namespace merovin::test
