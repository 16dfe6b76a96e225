/*
 * Drives the member details page against the sandbox backend: a test seeds members, passes and
 * scan events in the document store, acts on the page or its dialogs, then compares what the
 * server stored with what the page shows. The fixture's window_ holds a desktop scope, the scope
 * holds the page, and dialogs, menus and toasts are looked up from window_. The work is
 * asynchronous, so an action is followed by waitFor on its outcome before the next step builds on
 * it. page_ has to be set before settled() or activityTypes() is called, since both dereference
 * it.
 */
#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/models/pass_status.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_screen.h"
#include "app/screens/members/dialogs/edit_member_dialog.h"
#include "app/screens/members/dialogs/freeze_pass_dialog.h"
#include "app/screens/members/dialogs/verification_document_sheet.h"
#include "app/services/auth/auth_service.h"
#include "app/services/passes/pass_freezing_service.h"
#include "members_fixture.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "tests/support/cloud_session.h"

#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/widgets/renew_pass/renew_pass_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>

namespace merovin::test {
namespace {

using firestore::Map;

// The members sandbox with the member page in a desktop window (where its sheets open) and helpers that
// write members, passes and activity of the signed-in owner.
class MemberDetailsTest : public MembersSandbox {
protected:
    // The base class sets up the sandbox before there is a window. The scope starts with an empty
    // widget as its child, which openDetails replaces with the page. No layout is installed on
    // window_, so the scope gets its geometry by hand, and a test that resizes the window has to
    // set it again.
    void SetUp() override
    {
        MembersSandbox::SetUp();
        setMerovinToastTiming({0});
        window_ = new QWidget;
        window_->resize(1200, 900);
        scope_ = new MerovinDesktopScope(new QWidget, window_);
        scope_->setGeometry(window_->rect());
        window_->show();
    }
    // Runs in the reverse order of SetUp. The window goes while the sandbox still stands, because
    // the page inside it uses the sandbox's services, and the drained events let clean-up that was
    // queued by the deletion run before those services go. The toast timing is set through a free
    // function and would otherwise carry over into the next test.
    void TearDown() override
    {
        delete window_;
        drainEvents(2);
        setMerovinToastTiming({});
        MembersSandbox::TearDown();
    }

    // Writes the member straight to the document store, past the page and its checks, and returns
    // the id the store gave it. The map is taken by value, so the owner, template and creation
    // time are set on a copy and the caller's map stays as it was.
    QString addOwnMember(Map fields)
    {
        fields.set("userId", std::string("seed-owner"));
        fields.set("templateId", templateId_.toStdString());
        fields.set("created", int64_t(1'760'000'000'000));
        return QString::fromStdString(runTask(db().collection("members").add(fields)).id());
    }

    // The dates a test passes in land under customFields, while isValid stands beside them at the
    // top level of the document. A pass can therefore be invalid with an expiry far ahead, which
    // the invalidation tests rely on. The id is made here rather than by the store: "pass-" and
    // the first 12 of the UUID's 32 hex digits.
    QString addPass(const QString& memberId, Map custom, bool isValid = true)
    {
        const std::string id = "pass-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
        runTask(db().collection("passes").doc(id).set(Map{{"userId", std::string("seed-owner")},
                                                          {"memberId", memberId.toStdString()},
                                                          {"templateId", templateId_.toStdString()},
                                                          {"isValid", isValid},
                                                          {"created", int64_t(clock_.nowMs())},
                                                          {"customFields", std::move(custom)}}));
        return QString::fromStdString(id);
    }

    // scanTime is in milliseconds, and callers count it back from clock_.nowMs(), so 60'000 less
    // is one minute ago. The event names "pass-x", which no pass from addPass can be called, so it
    // is tied to the member and not to a seeded pass.
    void addEvent(const QString& memberId, const char* type, qint64 scanTime)
    {
        runTask(db().collection("scan_events")
                    .add(Map{{"userId", std::string("seed-owner")},
                             {"memberId", memberId.toStdString()},
                             {"passId", std::string("pass-x")},
                             {"templateId", templateId_.toStdString()},
                             {"eventType", std::string(type)},
                             {"isValid", true},
                             {"scanTime", int64_t(scanTime)}}));
    }

    // Asks the server and not a local copy, so a test that polls this sees a change once the
    // backend really holds it. The page's own copy in passes() can lag behind and is checked
    // separately.
    Map storedPass(const QString& id)
    {
        return runTask(db().collection("passes").doc(id.toStdString()).get(firestore::Source::server)).data();
    }

    // The holder and the screen are given the same data and user objects, so both work for the
    // same login. A second call, as in the permission test's loop, points page_ at the new page,
    // and settled() and activityTypes() then speak of that one.
    MemberDetailsScreen& openDetails(const QString& memberId)
    {
        MemberDetailsServices services;
        services.members = this->services();
        services.members.clock = nullptr;
        page_ = new MemberDetailsScreen(new MemberPageHolder(memberId, services.members.data, services.members.user),
                                        services);
        scope_->setChild(page_);
        return *page_;
    }

    // The member, the passes and the activity load separately, and this is false while one of them
    // is still under way. It can still be true just after an action, before the reload has begun,
    // so tests join it with a sign of the new data, such as a "freeze" entry in the activity.
    bool settled() const { return !page_->loading() && !page_->passesLoading() && !page_->activityLoading(); }

    // The open edit sheet once its form shows at the sheet's full width; null when it does not come.
    EditMemberDialog* shownEditSheet()
    {
        // The sheet is looked up again on each poll because it may not exist yet when the wait
        // starts. The width check holds the caller back until the sheet has its final size, and
        // the name field's non-empty rectangle shows that the form has been laid out. Callers have
        // to check for null.
        EditMemberDialog* dialog = nullptr;
        const bool shown = waitFor([&] {
            dialog = window_->findChild<EditMemberDialog*>();
            const auto* name =
                dialog ? dialog->findChild<MerovinTextField*>(QStringLiteral("edit-member-name")) : nullptr;
            return dialog && !dialog->loading() && dialog->width() == kMemberDetailsMetrics.editSheetWidth && name &&
                   name->isVisible() && !name->rect().isEmpty();
        });
        return shown ? dialog : nullptr;
    }

    // findChild gives the first widget of that name under the window, so the name should stand for
    // one widget at that moment. The click lands in the widget's centre, which means little until
    // it has a size, hence the wait for a non-empty rectangle. A failed ASSERT_TRUE leaves this
    // helper but not the calling test, which goes on with its next line.
    void click(const QString& name)
    {
        QWidget* button = nullptr;
        ASSERT_TRUE(waitFor([&] {
            button = window_->findChild<QWidget*>(name);
            return button && button->isVisible() && !button->rect().isEmpty();
        })) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A new login that accepted the owner's invitation with these permissions (and no role); its e-mail.
    std::string inviteTeamMember(const Json& permissions)
    {
        // Both logins in this helper use FirebaseAuth objects of their own, so the session of
        // user_ is not switched. The caller signs in afterwards with the returned e-mail.
        auth::FirebaseAuth auth(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        // A fresh document id as the name part gives each call its own address. The permission
        // test invites two team members in one run, and a fixed address would already be
        // registered for the second.
        const std::string email = firestore::Firestore::newDocumentId() + "@test.example";
        const std::string uid = runTask(auth.createUserWithEmailAndPassword(email, "secret-pass")).uid;
        // The new login has an account of its own; it has chosen to work in the owner's.
        runTask(preferences_->setString(QStringLiteral("actingAccountId_") + QString::fromStdString(uid),
                                        QStringLiteral("seed-owner")));
        // Inviting is the owner's own: it goes out with the signed-in owner's token.
        auth::FirebaseAuth owner(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        runTask(owner.signInWithEmailAndPassword("owner@seed.merovin.test", "owner-pass-1"));
        const QByteArray ownerToken = QByteArray::fromStdString(runTask(owner.getIdToken()));
        HttpClient http;
        const HttpResponse invited = runTask(http.postJson(
            QUrl(sandbox_->serviceUrl(BackendService::api) + QStringLiteral("/api/users/invitations")),
            Json{{"email", email}, {"permissions", permissions}, {"role", nullptr}, {"locationIds", Json::array()}},
            HttpHeaders{{"Authorization", "Bearer " + ownerToken}, {"X-Merovin-Account", "seed-owner"}}));
        // EXPECT is used because ASSERT macros need a function that returns void. If the
        // invitation fails, the code below goes on: a body that does not parse becomes an empty
        // object, its id becomes "", and the check on the acceptance then reports a failure too.
        EXPECT_EQ(invited.status, 201) << invited.body.toStdString();
        // The acceptance goes to the sandbox's own admin route under baseUrl() and not to the API
        // service, so the new login does not have to be signed in for it.
        const HttpResponse accepted = runTask(
            http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/acceptInvitation")),
                          Json{{"invitationId", parseJson(invited.body).value_or(Json::object()).value("id", "")}},
                          HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
        EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
        return email;
    }

    // Keeps the page's order and its duplicates. Comparing the whole list therefore also checks
    // how many entries there are, while contains() asks only whether a kind of event has arrived.
    QStringList activityTypes() const
    {
        QStringList types;
        for (const ScanEvent& event : page_->activity()) {
            types << event.eventType;
        }
        return types;
    }

    QWidget* window_ = nullptr;
    MerovinDesktopScope* scope_ = nullptr;
    // A plain pointer that does not notice when its page is deleted. A test that deletes the page
    // early has to set it back to null itself.
    MemberDetailsScreen* page_ = nullptr;
};

// A member the login may not read ends like one that does not exist: loading finishes, notFound()
// is true, no member is held and a retry button is offered. The member is written while the staff
// login is signed in, because it carries that account's userId.
TEST_F(MemberDetailsTest, AnotherAccountsMemberShowsMemberNotFound)
{
    // The staff login's own account holds a member the owner may not read.
    runTask(AuthService::signInWithPassword(clients_, QStringLiteral("member@seed.merovin.test"),
                                            QStringLiteral("member-pass-1")));
    const QString foreign =
        QString::fromStdString(runTask(db().collection("members").add(Map{{"userId", std::string("seed-member")},
                                                                          {"name", std::string("Not Yours")}}))
                                   .id());
    // The owner has to be back before the page opens. Otherwise the page would load as the staff
    // login, whose own member this is, and find it.
    signIn(*user_, "owner@seed.merovin.test", "owner-pass-1");

    MemberDetailsScreen& page = openDetails(foreign);
    ASSERT_TRUE(waitFor([&] { return !page.loading(); }));
    EXPECT_TRUE(page.notFound());
    EXPECT_FALSE(page.member().has_value());
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("member-details-not-found")), nullptr);
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("member-details-retry")), nullptr);
}

// Which member and pass actions each login is shown: the owner every one, a team member only those its
// permissions give.
TEST_F(MemberDetailsTest, EachLoginIsShownOnlyTheMemberAndPassActionsItsPermissionsGive)
{
    const QString member = addOwnMember(Map{{"name", std::string("Vera View")}});
    addPass(member, Map{{"validUntil", std::string("2099-01-01")}});
    struct Case {
        std::optional<Json> permissions; // a team member's; none: the owner
        QStringList shown;
        QStringList hidden;
    };
    // This is the start of an object name, with the pass id following it, as in
    // "member-pass-renew-pass-" and 12 hex digits. isShown compares with startsWith for that
    // reason, so the table below needs no pass id.
    const QString renew = QStringLiteral("member-pass-renew-");
    // The third case shows that the permissions are separate: members.edit and passes.create bring
    // Edit and the Add button for passes, but not Delete, Renew or the Add button of the members
    // list.
    const std::vector<Case> cases{
        {std::nullopt, {"member-details-edit", "member-details-delete", "member-passes-add", renew, "members-add"}, {}},
        {Json{"members.view", "scanning.validate"},
         {},
         {"member-details-edit", "member-details-delete", "member-passes-add", renew, "members-add"}},
        {Json{"members.view", "members.edit", "passes.create"},
         {"member-details-edit", "member-passes-add"},
         {"member-details-delete", renew, "members-add"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permissions ? c.permissions->dump() : std::string("owner"));
        if (c.permissions) {
            const std::string email = inviteTeamMember(*c.permissions);
            signIn(*user_, email.c_str(), "secret-pass");
        } else {
            signIn(*user_, "owner@seed.merovin.test", "owner-pass-1");
        }
        // A team member's login has an account of its own and works in the owner's through the
        // choice that inviteTeamMember stored. Opening the page before that choice has taken
        // effect would load it for another account. The text after the check prints the user's
        // state when the wait runs out.
        ASSERT_TRUE(waitFor([&] { return user_->accountWorkedOn() == QStringLiteral("seed-owner"); }))
            << user_->userId().value_or("-").toStdString() << " "
            << user_->accountWorkedOn().value_or("-").toStdString() << " " << user_->isCollaborator()
            << user_->isEmployee();
        MemberDetailsScreen& page = openDetails(member);
        // The one pass has to be there for the view-only login as well. Without this wait a hidden
        // button would prove nothing, since its row might not have been built yet.
        ASSERT_TRUE(waitFor([&] { return settled() && page.member() && page.passes().size() == 1; }));
        MembersScreen& list = openScreen();
        drainEvents(4);
        const auto isShown = [&](const QString& key) {
            // "members-add" is looked for in the members list and the other keys on the details
            // page, so both trees are searched. isVisibleTo(window()) asks whether a widget would
            // show if its window did: the list does not have to be on screen, but a button inside
            // a hidden parent still counts as hidden.
            for (QWidget* widget : window_->findChildren<QWidget*>() + list.findChildren<QWidget*>()) {
                if (widget->objectName().startsWith(key) && widget->isVisibleTo(widget->window())) {
                    return true;
                }
            }
            return false;
        };
        for (const QString& key : c.shown) {
            EXPECT_TRUE(isShown(key)) << key.toStdString();
        }
        for (const QString& key : c.hidden) {
            EXPECT_FALSE(isShown(key)) << key.toStdString();
        }
        screen_.reset();
    }
}

// Follows the expiry through two freezes: seven days on 2099-06-30 give 2099-07-07, and the second
// freeze counts on from there to 2099-07-14. After each action the stored pass is checked first
// and the page's copy later, once the activity has reloaded.
TEST_F(MemberDetailsTest, FreezeForSevenDaysThenUnfreezeChangesThePassAndBothShowInTheActivity)
{
    const QString member = addOwnMember(Map{{"name", std::string("Frida Freeze")}});
    const QString pass = addPass(member, Map{{"validUntil", std::string("2099-06-30T23:59:59.999+02:00")},
                                             {"membershipType", std::string("Yearly")},
                                             {"note", std::string("kept")}});
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));

    page.freezePass(page.passes().front());
    FreezePassDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = window_->findChild<FreezePassDialog*>()) != nullptr; }));
    dialog->duration()->setText(QStringLiteral("7"));
    ASSERT_TRUE(waitFor([&] { return dialog->preview().has_value(); })) << "a readable expiry previews";
    dialog->freeze();
    ASSERT_TRUE(waitFor([&] { return PassFreezingService::isPassCurrentlyFrozen(storedPass(pass)); }))
        << dialog->errorText().value_or(QString()).toStdString();
    const Map frozen = storedPass(pass).find("customFields")->asMap();
    EXPECT_EQ(recordString(frozen, "note"), QStringLiteral("kept")) << "only the dates are sent";
    EXPECT_TRUE(recordString(frozen, "validUntil")->startsWith(QStringLiteral("2099-07-07")));

    // Waiting for the "freeze" entry shows that the page has reloaded and was not merely idle
    // before the reload began. The second freeze is handed the page's copy of the pass, so that
    // copy has to carry the new dates by then.
    ASSERT_TRUE(waitFor([&] { return settled() && activityTypes().contains(QStringLiteral("freeze")); }));
    ASSERT_TRUE(PassFreezingService::isPassCurrentlyFrozen(page.passes().front()));
    // A frozen pass is frozen again: its days are added once more.
    page.freezePass(page.passes().front());
    // The first dialog can still be a child of the window for a moment after it has closed. The
    // isHidden() check passes over it, so the text below goes into the new dialog.
    ASSERT_TRUE(waitFor([&] {
        dialog = window_->findChild<FreezePassDialog*>();
        return dialog != nullptr && !dialog->isHidden();
    }));
    dialog->duration()->setText(QStringLiteral("7"));
    dialog->freeze();
    ASSERT_TRUE(waitFor([&] {
        return recordString(storedPass(pass).find("customFields")->asMap(), "validUntil")->startsWith("2099-07-14");
    })) << dialog->errorText().value_or(QString()).toStdString();
    // The dialog has to be gone and the page reloaded before unfreezing, because unfreezePass is
    // also handed the page's copy of the pass.
    ASSERT_TRUE(waitFor([&] { return settled() && window_->findChild<FreezePassDialog*>() == nullptr; }));
    page.unfreezePass(page.passes().front());
    click(QStringLiteral("member-unfreeze-confirm"));
    ASSERT_TRUE(waitFor([&] { return !PassFreezingService::isPassCurrentlyFrozen(storedPass(pass)); }));
    ASSERT_TRUE(waitFor([&] { return settled() && activityTypes().contains(QStringLiteral("unfreeze")); }));
    EXPECT_TRUE(activityTypes().contains(QStringLiteral("freeze")));
    EXPECT_FALSE(PassFreezingService::isPassCurrentlyFrozen(page.passes().front()));
}

// The pass API takes the freeze but the desk's document write is refused: the pass is frozen, so the dialog
// closes, and the user is told the new dates were not saved on this desk.
TEST_F(MemberDetailsTest, AFreezeWhoseDocumentWriteFailsClosesWithAWarningThatTheDatesWereNotSavedHere)
{
    const QString member = addOwnMember(Map{{"name", std::string("Wanda Write")}});
    addPass(member, Map{{"validUntil", std::string("2099-06-30T23:59:59.999+02:00")}});
    // The desk's document store passes every read on to the sandbox and refuses every write.
    const QString documents = sandbox_->serviceUrl(BackendService::documents);
    auto http = std::make_shared<HttpClient>();
    int refusedWrites = 0;
    // The handler shares ownership of the HTTP client but holds refusedWrites and documents by
    // reference. Both are declared before the proxy and so outlive it. Keep that order when moving
    // these lines.
    LoopbackHttpServer proxy([&, http](HttpRequest request) -> QCoro::Task<HttpResponse> {
        // Firestore's REST writes are posted to a path ending in ":commit", so this one test tells
        // writes from reads. The answer is a definite refusal with status 400 and not a dropped
        // connection, so the client gets an error it can report.
        if (request.rawPath.endsWith(":commit")) {
            ++refusedWrites;
            HttpResponse refused;
            refused.status = 400;
            refused.headers.set("Content-Type", "application/json");
            refused.body = R"({"error":{"code":400,"message":"write refused","status":"FAILED_PRECONDITION"}})";
            co_return refused;
        }
        HttpCall call;
        call.method = request.method;
        // The target holds the path and the query, so appending it to the sandbox's address gives
        // the same request there. The Host header is dropped further down because it names the
        // proxy and not the server now called.
        call.url = QUrl(documents + QString::fromLatin1(request.target));
        call.headers = request.headers;
        call.headers.remove("Host");
        call.body = request.body;
        HttpResponse forwarded = co_await http->send(call);
        co_return forwarded;
    });
    ASSERT_TRUE(proxy.listen());
    const std::unique_ptr<firestore::Firestore> refusing =
        makeFirestore(proxy.baseUrl().toString(), &FirebaseApp::instance().auth());

    MemberDetailsServices services;
    services.members = this->services();
    // Only the document store is the refusing one. The API clients and the signed-in HTTP calls
    // are the fixture's usual ones, so the pass API accepts the freeze and the write that follows
    // it fails.
    services.members.data =
        std::make_shared<const MemberData>(refusing.get(), clients_, [this] { return user_->authedHttp(); });
    services.members.clock = nullptr;
    page_ =
        new MemberDetailsScreen(new MemberPageHolder(member, services.members.data, services.members.user), services);
    scope_->setChild(page_);
    ASSERT_TRUE(waitFor([&] { return settled() && page_->passes().size() == 1; }));

    page_->freezePass(page_->passes().front());
    FreezePassDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = window_->findChild<FreezePassDialog*>()) != nullptr; }));
    dialog->duration()->setText(QStringLiteral("7"));
    ASSERT_TRUE(waitFor([&] { return dialog->preview().has_value(); }));
    // Closing may destroy the dialog, and the plain pointer would then dangle. The QPointer turns
    // null instead, so the checks below can ask about the dialog in either state.
    const QPointer<FreezePassDialog> shown(dialog);
    dialog->freeze();
    // Ends on whichever comes first after a refused write: the dialog is destroyed, shows an error
    // or is hidden. An error in the dialog thus fails at the check below with its text, and not
    // here as a bare timeout.
    ASSERT_TRUE(waitFor([&] { return refusedWrites > 0 && (!shown || shown->errorText() || !shown->isVisible()); }));
    drainEvents(2);
    // The wallet pass is frozen: the dialog closes as after a freeze and the warning says what was not saved.
    EXPECT_FALSE(shown && shown->isVisible()) << (shown && shown->errorText() ? shown->errorText()->toStdString() : "");
    const auto* toast = window_->findChild<MerovinToastView*>(QStringLiteral("merovin-toast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->tone(), MerovinToastTone::warning);
    EXPECT_TRUE(toast->accessibleDescription().startsWith(QStringLiteral("The wallet pass has its new dates")))
        << toast->accessibleDescription().toStdString();
    // The page reloads through the refusing client: it goes first.
    delete page_;
    page_ = nullptr;
    // Lets what the page had queued run now, while the refusing store and the proxy still exist.
    // Both are locals and go at the end of this test, before TearDown.
    drainEvents(2);
}

// The activity filters stand inside their card, clear of its rounded border.
TEST_F(MemberDetailsTest, TheActivityFiltersStandClearOfTheirCardsBorder)
{
    const QString member = addOwnMember(Map{{"name", std::string("Cora Card")}});
    addEvent(member, "scan", clock_.nowMs() - 60'000);
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.activity().size() == 1; }));
    auto* filters = page.findChild<QWidget*>(QStringLiteral("member-activity-filters"));
    ASSERT_NE(filters, nullptr);
    QWidget* card = filters->parentWidget();
    const int corner = int(kCardMetrics.radius);
    // Takes the corner radius off the left, top and right sides and leaves the bottom alone. With
    // a radius of 12 and a card 400 wide, a pill's left edge may stand from 12 to 387.
    const QRect inside = card->rect().adjusted(corner, corner, -corner, 0);
    int pills = 0;
    // Direct children are the pills themselves; a search through all levels would also measure the
    // widgets inside them. Hidden pills are passed over, and the count after the loop fails the
    // test if there was nothing to measure.
    for (QWidget* pill : filters->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pill->isVisible()) {
            ++pills;
            const QRect placed(pill->mapTo(card, QPoint(0, 0)), pill->size());
            EXPECT_TRUE(inside.contains(placed.topLeft())) << placed.x() << "," << placed.y();
        }
    }
    EXPECT_GT(pills, 0);
}

// The page's scroll area and the widget `name` in it, scrolled so that the widget stands near the top.
QScrollArea* scrolledTo(QWidget* page, const QString& name)
{
    // Gives null both when the widget is missing and when no scroll area lies above it. The climb
    // stops at the nearest scroll area among the parents, so the caller gets the area that
    // directly holds the widget.
    auto* target = page->findChild<QWidget*>(name);
    if (target == nullptr) {
        return nullptr;
    }
    QWidget* up = target->parentWidget();
    while (up != nullptr && qobject_cast<QScrollArea*>(up) == nullptr) {
        up = up->parentWidget();
    }
    auto* area = qobject_cast<QScrollArea*>(up);
    if (area != nullptr) {
        const int top = target->mapTo(area->widget(), QPoint(0, 0)).y();
        // The position is measured inside the scrolled content, so it does not depend on where the
        // page stands now. 40 pixels stay free above the widget: one at 700 asks for 660, or for
        // 500 if the bar ends there. One at 20 asks for -20, which the scroll bar raises to its
        // minimum.
        area->verticalScrollBar()->setValue(std::min(area->verticalScrollBar()->maximum(), top - 40));
    }
    return area;
}

// After a renewal through its dialog, an unfreeze and an invalidation through the pass menu and an edit, the
// page stays where the user had scrolled it.
TEST_F(MemberDetailsTest, PassActionsAndEditsKeepThePagesScrollPosition)
{
    const QString member = addOwnMember(Map{{"name", std::string("Sara Scroll")}});
    const QString expired = addPass(member, Map{{"validUntil", std::string("2025-01-15T23:59:59.999+01:00")}});
    // No freeze is carried out in this test. The start date still ahead is what makes this pass
    // count as frozen, so that its menu offers Unfreeze.
    const QString frozen = addPass(member, Map{{"validFrom", std::string("2099-01-01T00:00:00.000+01:00")},
                                               {"validUntil", std::string("2099-06-30T23:59:59.999+02:00")}});
    addEvent(member, "scan", clock_.nowMs() - 60'000LL);
    addEvent(member, "scan", clock_.nowMs() - 120'000LL);
    // The page scrolls just so far that the passes are in view: any moment of a shorter page moves it.
    window_->resize(1180, 600);
    scope_->setGeometry(window_->rect());
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 2 && page.activity().size() == 2; }));
    drainEvents(4);

    // Held as a QPointer so that the test notices if an action rebuilds the page: the pointer
    // would then be null, or scrolledTo would return a different area.
    const QPointer<QScrollArea> area = scrolledTo(&page, QStringLiteral("member-pass-renew-") + expired);
    ASSERT_TRUE(area);
    const int scrolled = area->verticalScrollBar()->value();
    // Where the page should still be: where it was, unless its content grew shorter than that.
    const auto kept = [&](int before) { return std::min(before, area->verticalScrollBar()->maximum()); };
    ASSERT_GT(scrolled, 0) << "the page is taller than the window";
    click(QStringLiteral("member-pass-renew-") + expired);
    RenewPassDialog* renew = nullptr;
    ASSERT_TRUE(waitFor([&] { return (renew = window_->findChild<RenewPassDialog*>()) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return !renew->selector()->isLoading(); }));
    click(QStringLiteral("renew-pass-confirm"));
    // The new expiry depends on what the dialog's selector offers, so the test waits for the
    // stored date to change and does not name the date it expects.
    ASSERT_TRUE(waitFor([&] {
        return recordString(storedPass(expired).find("customFields")->asMap(), "validUntil") !=
               QStringLiteral("2025-01-15T23:59:59.999+01:00");
    }));
    ASSERT_TRUE(waitFor([&] { return settled() && window_->findChild<RenewPassDialog*>() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return activityTypes().contains(QStringLiteral("renewal")); }));
    drainEvents(6);
    // kept() allows for a page that has become shorter. If it stood at 300 and now ends at 260,
    // 260 is accepted; if it still reaches 300, the position has to be exactly 300.
    EXPECT_EQ(area->verticalScrollBar()->value(), kept(scrolled)) << "after Renew";

    // Does two things: it scrolls the other pass's menu button into view for the next step, and it
    // checks that the page still uses the same scroll area as before the renewal.
    ASSERT_EQ(scrolledTo(&page, QStringLiteral("member-pass-menu-") + frozen), area);
    const int before = area->verticalScrollBar()->value();
    ASSERT_GT(before, 0);
    click(QStringLiteral("member-pass-menu-") + frozen);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] {
        menu = window_->findChild<QMenu*>(QStringLiteral("member-pass-menu"));
        return menu && menu->isVisible();
    }));
    QAction* unfreeze = menu->findChild<QAction*>(QStringLiteral("member-pass-menu-unfreeze"));
    ASSERT_NE(unfreeze, nullptr);
    // Menu entries are actions and not widgets, so click() cannot find them by name. The menu
    // itself is clicked, at the centre of the rectangle it gives the action.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(unfreeze).center());
    click(QStringLiteral("member-unfreeze-confirm"));
    ASSERT_TRUE(waitFor([&] { return !PassFreezingService::isPassCurrentlyFrozen(storedPass(frozen)); }));
    ASSERT_TRUE(waitFor([&] { return settled() && activityTypes().contains(QStringLiteral("unfreeze")); }));
    drainEvents(6);
    EXPECT_EQ(area->verticalScrollBar()->value(), kept(before)) << "after Unfreeze";

    // An edit saved from the toolbar's Edit leaves the page where it was too.
    click(QStringLiteral("member-details-edit"));
    EditMemberDialog* edit = shownEditSheet();
    ASSERT_NE(edit, nullptr);
    edit->findChild<MerovinTextField*>(QStringLiteral("edit-member-name"))
        ->controller()
        ->setText(QStringLiteral("Sara Scrolled"));
    edit->save();
    ASSERT_TRUE(waitFor([&] { return page.member() && page.member()->name == "Sara Scrolled"; }));
    ASSERT_TRUE(waitFor([&] { return settled() && window_->findChild<EditMemberDialog*>() == nullptr; }));
    drainEvents(6);
    ASSERT_TRUE(area) << "the page was built anew";
    EXPECT_EQ(area->verticalScrollBar()->value(), kept(before)) << "after Edit";

    ASSERT_EQ(scrolledTo(&page, QStringLiteral("member-pass-menu-") + expired), area);
    const int beforeInvalidating = area->verticalScrollBar()->value();
    // The invalid pass's narrower status can let the passes table drop its sideways scroll bar while the
    // activity still reloads: the page's end then comes up by that bar's height for a moment.
    const int slack = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    click(QStringLiteral("member-pass-menu-") + expired);
    ASSERT_TRUE(waitFor([&] {
        menu = window_->findChild<QMenu*>(QStringLiteral("member-pass-menu"));
        return menu && menu->isVisible();
    }));
    QAction* invalidate = menu->findChild<QAction*>(QStringLiteral("member-pass-menu-invalidate"));
    ASSERT_NE(invalidate, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(invalidate).center());
    click(QStringLiteral("member-validity-confirm"));
    ASSERT_TRUE(waitFor([&] { return !storedPass(expired).find("isValid")->asBool(); }));
    ASSERT_TRUE(waitFor([&] { return settled() && activityTypes().contains(QStringLiteral("validity")); }));
    drainEvents(6);
    // The two checks form a range. With 300 before and a scroll bar 15 pixels high, 285 to 300
    // passes: the page may have been pushed up by the bar's height, but it may not have moved down
    // or jumped to the top.
    EXPECT_LE(area->verticalScrollBar()->value(), kept(beforeInvalidating)) << "after Invalidate";
    EXPECT_GE(area->verticalScrollBar()->value(), kept(beforeInvalidating) - slack) << "after Invalidate";
}

// The expiry lies in 2099, so the date cannot be what makes the pass invalid. The status is worked
// out from the server's record and from the page's copy, which shows that both carry the change.
TEST_F(MemberDetailsTest, AnInvalidatedPassReadsInvalidAtTheNextTap)
{
    const QString member = addOwnMember(Map{{"name", std::string("Ivo Invalid")}});
    const QString pass = addPass(member, Map{{"validUntil", std::string("2099-01-01")}});
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));

    page.toggleValidity(page.passes().front());
    click(QStringLiteral("member-validity-confirm"));
    ASSERT_TRUE(waitFor([&] { return settled() && activityTypes().contains(QStringLiteral("validity")); }));
    const Map stored = storedPass(pass);
    EXPECT_EQ(passStatusOf(stored, PassStatusLayout::desktop), MerovinStatus::invalid);
    EXPECT_EQ(passStatusOf(page.passes().front(), PassStatusLayout::desktop), MerovinStatus::invalid);
}

TEST_F(MemberDetailsTest, AFilterChangeDuringAFurtherPageLeavesOnlyTheNewFirstPage)
{
    const QString member = addOwnMember(Map{{"name", std::string("Pia Pages")}});
    const qint64 now = clock_.nowMs();
    // Puts the renewals 1 to 12 minutes back and the one scan a full day back. With ten entries to
    // a page, newest first, the scan is the 13th, so the first page does not hold it.
    for (int i = 0; i < 12; ++i) {
        addEvent(member, "renewal", now - 60'000LL * (i + 1));
    }
    addEvent(member, "scan", now - 3'600'000LL * 24);
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.activity().size() == 10 && page.hasMoreActivity(); }));

    page.loadMoreActivity();
    // Makes sure the further page is still on its way when the filter changes. No events are
    // processed between the two calls, so its answer can arrive only after the new filter has been
    // set.
    ASSERT_TRUE(page.loadingMoreActivity());
    page.setActivityAction(ActivityAction::entries);
    ASSERT_TRUE(waitFor([&] { return settled() && !page.loadingMoreActivity(); }));
    drainEvents(4);
    // The exact list matters here. Had the late page been added, its two remaining renewals and a
    // second copy of the scan would stand in it as well.
    EXPECT_EQ(activityTypes(), QStringList{QStringLiteral("scan")});
    EXPECT_FALSE(page.hasMoreActivity());
}

// The move to "/members" is the sign that the deletion has run through, so the server is read
// after it. The member's document is then gone, while both pass documents remain with isValid
// false.
TEST_F(MemberDetailsTest, DeletingAMemberInvalidatesItsPassesFirst)
{
    const QString member = addOwnMember(Map{{"name", std::string("Dora Delete")}});
    const QString first = addPass(member, Map{{"validUntil", std::string("2099-01-01")}});
    const QString second = addPass(member, Map{{"validUntil", std::string("2099-01-01")}});
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 2; }));

    page.deleteMember();
    click(QStringLiteral("member-delete-confirm"));
    ASSERT_TRUE(waitFor([&] { return navigations_.contains(QStringLiteral("/members")); }));
    EXPECT_FALSE(runTask(db().collection("members").doc(member.toStdString()).get(firestore::Source::server)).exists());
    for (const QString& pass : {first, second}) {
        EXPECT_EQ(storedPass(pass).find("isValid")->asBool(), false) << pass.toStdString();
    }
}

// The save sends what was changed in the form and not the form as a whole. The goal goes from
// "Strength" to "Endurance" on the server while the sheet is open; writing back the sheet's own
// value would undo that. The lower-case e-mail is written although pendingChanges() does not list
// it.
TEST_F(MemberDetailsTest, ANameEditKeepsAnotherClientsCustomFieldChangeAndWritesTheLowerCaseEmail)
{
    const QString member = addOwnMember(Map{{"name", std::string("Eda Edit")},
                                            {"phone", std::string("+385911234567")},
                                            {"email", std::string("Eda.Edit@Example.TEST")},
                                            {"goal", std::string("Strength")}});
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.member().has_value(); }));

    page.editMember();
    EditMemberDialog* dialog = shownEditSheet();
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->loadError().has_value());
    ASSERT_NE(dialog->fieldController(QStringLiteral("goal")), nullptr) << "the form's other field is offered";
    EXPECT_TRUE(dialog->twoColumns()) << "the sheet is wider than 600 px";
    // Another desk changes the goal while this one edits the name.
    runTask(db().collection("members").doc(member.toStdString()).update(Map{{"goal", std::string("Endurance")}}));
    dialog->findChild<MerovinTextField*>(QStringLiteral("edit-member-name"))
        ->controller()
        ->setText(QStringLiteral("Eda Edited"));
    EXPECT_EQ(dialog->pendingChanges(), (Map{{"name", std::string("Eda Edited")}}));
    dialog->save();
    ASSERT_TRUE(waitFor([&] { return page.member() && page.member()->name == "Eda Edited"; }));
    const Map stored =
        runTask(db().collection("members").doc(member.toStdString()).get(firestore::Source::server)).data();
    EXPECT_EQ(recordString(stored, "name"), QStringLiteral("Eda Edited"));
    EXPECT_EQ(recordString(stored, "goal"), QStringLiteral("Endurance"));
    EXPECT_EQ(recordString(stored, "phone"), QStringLiteral("+385911234567"));
    EXPECT_EQ(recordString(stored, "emailLower"), QStringLiteral("eda.edit@example.test"))
        << "the e-mail was not edited; its lower-case form is written all the same";
}

// A refused save leaves the sheet and its field in place, so the same field is corrected and saved
// again. The second number is stored with its spaces, just as it was typed.
TEST_F(MemberDetailsTest, AnEditWithAPhoneThatIsNoNumberIsRefusedUnderTheField)
{
    const QString member =
        addOwnMember(Map{{"name", std::string("Pia Phone")}, {"phone", std::string("+385911234567")}});
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.member().has_value(); }));
    page.editMember();
    EditMemberDialog* dialog = shownEditSheet();
    ASSERT_NE(dialog, nullptr);
    auto* phone = dialog->findChild<MerovinTextField*>(QStringLiteral("edit-member-phone"));
    ASSERT_NE(phone, nullptr);
    phone->controller()->setText(QStringLiteral("abc-not-a-phone"));
    dialog->save();
    // A refused save gives no later event to wait for, so a few rounds of events are run before
    // the error, the open sheet and the unchanged record are checked.
    test::drainEvents(2);
    EXPECT_EQ(phone->errorText(), QStringLiteral("Enter a valid phone number"));
    EXPECT_NE(window_->findChild<EditMemberDialog*>(), nullptr) << "the sheet stays open";
    const Map stored =
        runTask(db().collection("members").doc(member.toStdString()).get(firestore::Source::server)).data();
    EXPECT_EQ(recordString(stored, "phone"), QStringLiteral("+385911234567")) << "nothing was written";

    phone->controller()->setText(QStringLiteral("+385 91 765 4321"));
    dialog->save();
    ASSERT_TRUE(
        waitFor([&] { return page.member() && recordText(page.member()->record, "phone") == "+385 91 765 4321"; }));
}

TEST_F(MemberDetailsTest, AFailedEditKeepsTheTypedNameAndTheKeyboardFocusOnIt)
{
    const QString member = addOwnMember(Map{{"name", std::string("Fay Fail")}, {"goal", std::string("Speed")}});
    MemberDetailsScreen& page = openDetails(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.member().has_value(); }));
    page.editMember();
    EditMemberDialog* dialog = shownEditSheet();
    ASSERT_NE(dialog, nullptr);
    window_->activateWindow();
    // Keyboard focus belongs to the active window. Without this wait setFocus() might not take
    // effect yet, and focusWidget() at the end could be null for a reason unrelated to the failed
    // save.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    // The QPointer turns null if the form is built anew after the failure, which would lose both
    // the typed name and the focus.
    const QPointer<MerovinTextField> name = dialog->findChild<MerovinTextField*>(QStringLiteral("edit-member-name"));
    ASSERT_FALSE(name.isNull());
    name->lineEdit()->setFocus();
    name->controller()->setText(QStringLiteral("Fay Failed"));
    // The member goes meanwhile: the save finds nothing to change.
    runTask(db().collection("members").doc(member.toStdString()).remove());
    // Firestore's update fails on a document that does not exist, so the removal just before turns
    // this save into an error without touching the network or the login.
    dialog->save();
    ASSERT_TRUE(waitFor([&] { return dialog->saveError().has_value(); }));
    drainEvents(3);
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("edit-member-error")), nullptr);
    ASSERT_FALSE(name.isNull()) << "the form stays";
    EXPECT_EQ(name->controller()->text(), QStringLiteral("Fay Failed"));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && name->isAncestorOf(focused))
        << "focus went to " << (focused ? focused->objectName() : QStringLiteral("nothing")).toStdString();
}

TEST_F(MemberDetailsTest, AnApiDocumentLinkIsExchangedOnceAndAnUnknownOneShowsTheError)
{
    // A tiny picture made in memory, whose size of 4 by 3 is compared again at the end. That shows
    // the uploaded file has been fetched and decoded, and not merely that some address came back.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString id = QStringLiteral("doc-") + QUuid::createUuid().toString(QUuid::Id128).left(10);
    storage::StorageSettings settings;
    settings.baseUrl = sandbox_->serviceUrl(BackendService::storage);
    settings.bucket = QStringLiteral("merovin-sandbox.appspot.com");
    storage::FirebaseStorage files(settings, tokensOf(&FirebaseApp::instance().auth()));
    runTask(files.putData("verification/" + id.toStdString(), png, "image/png"));

    auto http = std::make_shared<HttpClient>();
    VerificationDocumentServices services;
    // The document store and the API clients are left null because exchanging the link goes
    // through the signed-in HTTP call. The picture itself is fetched by the plain client below,
    // which is given no login.
    services.data = std::make_shared<const MemberData>(nullptr, nullptr, [this] { return user_->authedHttp(); });
    services.trustedOrigins = {QUrl(AuthEndpoints::current().backendUrl)};
    services.fetch = [http](QUrl url) { return http->get(std::move(url)); };
    const QString stored = QStringLiteral("https://app.example.test/api/verification/document/") + id;

    auto* sheet = new VerificationDocumentSheet(stored, services, window_);
    sheet->show();
    // Failure ends the wait as well, so a failed exchange is reported by the checks that follow
    // and not only after the time has run out.
    ASSERT_TRUE(waitFor([&] { return !sheet->picture().isNull() || sheet->failed() || sheet->pictureFailed(); }));
    ASSERT_TRUE(sheet->url().has_value());
    // The stored link names app.example.test. Finding the backend's host here shows that the sheet
    // holds the address it got in exchange and not the link it was given.
    EXPECT_EQ(sheet->url()->host(), QUrl(AuthEndpoints::current().backendUrl).host());
    EXPECT_EQ(sheet->picture().size(), QSize(4, 3));
    EXPECT_TRUE(window_->findChild<MerovinButton*>(QStringLiteral("verification-document-open"))->hasOnPressed());

    auto* unknown = new VerificationDocumentSheet(stored + QStringLiteral("-gone"), services, window_);
    unknown->show();
    ASSERT_TRUE(waitFor([&] { return unknown->failed(); }));
    EXPECT_FALSE(unknown->url().has_value());
    // Searched from the second sheet and not from window_, because the first sheet is still open
    // there and has an open button of the same name, which would be found first.
    EXPECT_NE(unknown->findChild<QWidget*>(QStringLiteral("verification-document-error")), nullptr);
    EXPECT_FALSE(unknown->findChild<MerovinButton*>(QStringLiteral("verification-document-open"))->hasOnPressed());
}

} // namespace
} // namespace merovin::test
