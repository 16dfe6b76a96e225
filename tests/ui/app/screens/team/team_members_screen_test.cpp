/*
 * Runs the team page in a real window against the sandbox's backend, from sending an invitation to
 * editing and removing the member. SetUp points the process-wide endpoints at the sandbox, signs
 * up an owner and stores two locations; TearDown puts the endpoints back. After open(), tests act
 * through click, type and tabTo, which find visible widgets by object name. Results are checked on
 * the widgets and also on the server, through invitations(), api() or a store signed in as the
 * invitee. Accepting an invitation happens outside the page, through the sandbox's admin call, so
 * an open page has to be refreshed before it shows the new member.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/acting_account_rules.h"
#include "app/providers/team_provider.h"
#include "app/screens/team/team_members_screen.h"
#include "app/services/auth/authed_http.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/http/http_client.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace merovin::test {
namespace {

using firestore::Map;

// Each test gets a new owner with a team of its own, so a count such as "one invitation" is exact
// and does not depend on what other tests left in the sandbox.
class TeamPage : public SandboxSuite {
protected:
    void SetUp() override
    {
        // Keeps the whole set for TearDown and changes only the backend address in a copy. This
        // has to happen before a page is opened, because the endpoints are shared by the whole
        // process.
        endpoints_ = AuthEndpoints::current();
        AuthEndpoints endpoints = endpoints_;
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        owner_ = signUp();
        ownerDb_ = documents(*owner_.auth);
        key_ = QString::fromStdString("key-" + firestore::Firestore::newDocumentId());
        runTask(ownerDb_->collection("users")
                    .doc(owner_.uid.toStdString())
                    .set(Map{{"apiKey", key_.toStdString()}, {"email", owner_.email.toStdString()}}));
        // The order is relied on later: locations_[0] is "Studio" and locations_[1] is "Front
        // desk", and the tests name the cards by these indexes.
        for (const char* name : {"Studio", "Front desk"}) {
            const std::string id = firestore::Firestore::newDocumentId();
            runTask(ownerDb_->collection("locations")
                        .doc(id)
                        .set(Map{{"userId", owner_.uid.toStdString()}, {"name", std::string(name)}}));
            locations_.append(QString::fromStdString(id));
        }
    }
    void TearDown() override
    {
        // The page goes before the endpoints change back under it. The pointer is null if the test
        // never opened a window, and deleting null does nothing. TearDown also runs after a failed
        // ASSERT, so the endpoints are restored then too.
        delete window_;
        AuthEndpoints::setForTesting(endpoints_);
    }

    // Holds the login object as well as the ids, so a test can later ask for a token or open a
    // store as this person. It can be moved but not copied.
    struct Person {
        std::unique_ptr<auth::FirebaseAuth> auth;
        QString uid;
        QString email;
    };
    Person signUp()
    {
        Person person;
        person.auth = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        // The random id makes the address unique for each sign-up. Such ids mix upper and lower
        // case, so the address is lowered to stay equal wherever addresses are compared in lower
        // case.
        person.email = QString::fromStdString(firestore::Firestore::newDocumentId() + "@test.example").toLower();
        person.uid = QString::fromStdString(
            runTask(person.auth->createUserWithEmailAndPassword(person.email.toStdString(), "secret-pass")).uid);
        return person;
    }
    // The store acts with the rights of the login passed in, so the same collection can be read as
    // the owner or as the invitee. That login must outlive the store; for the owner the member
    // order sees to it.
    std::unique_ptr<firestore::Firestore> documents(auth::FirebaseAuth& auth)
    {
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        settings.pollIntervalMs = 100000;
        return std::make_unique<firestore::Firestore>(settings, auth.idTokenProvider());
    }

    // The team is the owner's, signed in: the account's key alone is refused.
    AuthedHttp ownerApi() { return AuthedHttp::collaborator(owner_.uid, AuthedHttp::fixedToken(ownerToken())); }
    // Runs the event loop until the token is there. ownerApi() does this once and hands the result
    // on as a fixed token, while ownerHeaders() asks again for each call.
    QString ownerToken() { return QString::fromStdString(runTask(owner_.auth->getIdToken())); }
    // The token says who is calling and the account header says which account is meant; here both
    // are the owner.
    HttpHeaders ownerHeaders()
    {
        return {{"Authorization", "Bearer " + ownerToken().toUtf8()}, {"X-Merovin-Account", owner_.uid.toUtf8()}};
    }

    // Without an api the team service stays null, which is how the page of a staff login is set
    // up. Call this once per test, as TearDown deletes only the window that window_ holds last.
    void open(std::optional<AuthedHttp> api)
    {
        window_ = new QWidget;
        window_->resize(1000, 900);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        // window_ has no layout, so the scope has to be given its size by hand.
        scope->setGeometry(window_->rect());
        auto* layout = new QVBoxLayout(scope->child());
        TeamMembersScreenServices services;
        if (api) {
            services.team = std::make_unique<FinalHolder<TeamProvider>>(*api);
        }
        layout->addWidget(new DesktopTeamMembersScreen(std::move(services)));
        window_->show();
        drainEvents(1);
    }
    // Returns the first widget of that name and type that is visible and has a size. Null
    // therefore means "not shown", not "never made", and a test can wait for a sheet to disappear.
    // A widget scrolled out of its viewport still counts as visible.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        for (T* widget : window_->findChildren<T*>(name)) {
            if (widget->isVisible() && !widget->rect().isEmpty()) {
                return widget;
            }
        }
        return nullptr;
    }
    // The limit is in real milliseconds, since the answers come from a running backend. The
    // condition is asked once more after the loop, so a result from the last pass is not lost.
    template <typename Done>
    static bool waitFor(Done done, int limitMs = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            drainEvents(1);
        }
        return done();
    }
    // Waits for the widget first, so a test can click something that the previous step is still
    // loading. A false result means it never appeared; what the click leads to is for the caller
    // to wait for.
    bool click(const QString& name)
    {
        if (!waitFor([&] { return find(name) != nullptr; })) {
            return false;
        }
        QTest::mouseClick(find(name), Qt::LeftButton);
        drainEvents(2);
        return true;
    }
    // Judges by the button's handler and its busy state, not by Qt's own enabled flag.
    bool enabled(const QString& button) const
    {
        auto* found = find<MerovinButton>(button);
        return found && found->hasOnPressed() && !found->busy();
    }
    // A card that is not shown gives false as well, so a check for "not selected" says something
    // only once the card is known to be there.
    bool selected(const QString& card) const
    {
        QWidget* found = find(card);
        return found && found->property("merovinSelected").toBool();
    }
    // The field must already be shown, as the result of find() is used without a check. The keys
    // are added to the text the field holds, so clear it first to replace the text.
    void type(const QString& field, const QString& text)
    {
        auto* edit = find<MerovinTextField>(field)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, text);
        drainEvents(1);
    }
    // Looks for a part of a text, with case respected: "Inactive" does not match a row that says
    // "Active", and "11 permissions" may stand inside a longer line.
    bool rowSays(const QString& row, const QString& text) const
    {
        QWidget* found = find(row);
        if (found == nullptr) {
            return false;
        }
        for (const MerovinText* shown : found->findChildren<MerovinText*>()) {
            if (shown->text().contains(text)) {
                return true;
            }
        }
        return false;
    }
    // A status other than 200 is recorded as a failure, but the test goes on. An answer that
    // cannot be parsed becomes an empty object.
    Json admin(const QString& operation, const Json& body)
    {
        HttpClient http;
        const HttpResponse answer =
            runTask(http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/") + operation), body,
                                  HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return parseJson(answer.body).value_or(Json::object());
    }
    // Sends a request as the owner without going through the page. Any method other than GET and
    // PATCH is sent as POST, the body is ignored for GET, and the status is left for the caller to
    // check.
    HttpResponse api(const QByteArray& method, const QString& path, const Json& body = nullptr)
    {
        HttpClient http;
        const QUrl url(sandbox_->serviceUrl(BackendService::api) + QStringLiteral("/api") + path);
        const HttpHeaders headers = ownerHeaders();
        if (method == "GET") {
            return runTask(http.get(url, headers));
        }
        if (method == "PATCH") {
            return runTask(http.patchJson(url, body, headers));
        }
        return runTask(http.postJson(url, body, headers));
    }
    // A member who accepted an invitation with these permissions.
    QString acceptedMember(const Json& permissions)
    {
        const Person member = signUp();
        // The role is null and only the permissions are given, so the page has to work out which
        // role card fits them.
        const HttpResponse invited = api("POST", QStringLiteral("/users/invitations"),
                                         {{"email", member.email.toStdString()},
                                          {"permissions", permissions},
                                          {"role", nullptr},
                                          {"templateIds", Json::array()},
                                          {"locationIds", {locations_[0].toStdString()}},
                                          {"primaryLocationId", locations_[0].toStdString()}});
        EXPECT_EQ(invited.status, 201) << invited.body.toStdString();
        admin(QStringLiteral("acceptInvitation"), {{"invitationId", parseJson(invited.body).value()["id"]}});
        // Only the id leaves the function; the member's login object ends here, so tests that need
        // to act as the member sign them up themselves.
        return member.uid;
    }
    // Tabs forward from the focused widget until one inside `name` has the focus.
    bool tabTo(const QString& name)
    {
        // The limit stops the search when Tab runs in a circle without reaching the target. The
        // check comes before the key, so a target that already has the focus needs no Tab. Both
        // widgets are looked up anew at each step, as handling the key may rebuild the page.
        for (int step = 0; step < 40; ++step) {
            QWidget* target = find(name);
            QWidget* focused = QApplication::focusWidget();
            if (target && focused && (focused == target || target->isAncestorOf(focused))) {
                return true;
            }
            QTest::keyClick(focused != nullptr ? focused : window_, Qt::Key_Tab);
            drainEvents(1);
        }
        return false;
    }
    // The focus may sit on a widget inside the card, so descendants count too. Qt reports no focus
    // widget while the application has no active window, hence the activation in the tests that
    // use this.
    bool focusedIn(const QString& name) const
    {
        QWidget* target = find(name);
        QWidget* focused = QApplication::focusWidget();
        return target && focused && (focused == target || target->isAncestorOf(focused));
    }
    // Asks the server and not the page, to prove what was really sent. If the answer has no such
    // list the result is null, whose size is 0.
    Json invitations()
    {
        HttpClient http;
        const HttpResponse answer =
            runTask(http.get(QUrl(sandbox_->serviceUrl(BackendService::api) + QStringLiteral("/api/users/invitations")),
                             ownerHeaders()));
        return parseJson(answer.body).value_or(Json::object())["invitations"];
    }

    // The endpoints as they were before the test.
    AuthEndpoints endpoints_;
    Person owner_;
    // Declared after owner_, so the store is destroyed before the login it takes its tokens from.
    std::unique_ptr<firestore::Firestore> ownerDb_;
    QString key_;
    QStringList locations_;
    QWidget* window_ = nullptr;
};

TEST_F(TeamPage, AStaffLoginSeesOnlyTheLockCardAndAsksForNothing)
{
    int requests = 0;
    // Installed before the page is built, so requests made during construction count too. SetUp's
    // own traffic is already over by now and does not.
    HttpClient::setTransportForTesting([&requests](HttpCall) -> QCoro::Task<HttpResponse> {
        ++requests;
        co_return HttpResponse{};
    });
    open(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-locked")) != nullptr; }));
    // A few more rounds of events give a late request the chance to show up in the count.
    drainEvents(5);
    HttpClient::setTransportForTesting({});
    EXPECT_EQ(find(QStringLiteral("team-invite")), nullptr);
    EXPECT_EQ(find(QStringLiteral("team-refresh")), nullptr);
    EXPECT_EQ(requests, 0);
}

TEST_F(TeamPage, AViewerInvitedAtTwoLocationsIsAcceptedThenEditedToEditorAndRemoved)
{
    // Signed up first because the invitation goes to this address, and the grant is later read
    // with this login.
    const Person invitee = signUp();
    open(ownerApi());
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-empty")) != nullptr; }));

    ASSERT_TRUE(click(QStringLiteral("team-invite")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-location-") + locations_[1]) != nullptr; }));
    EXPECT_TRUE(selected(QStringLiteral("team-role-EDITOR"))) << "the sheet starts on the editor role";
    EXPECT_FALSE(enabled(QStringLiteral("team-invite-submit"))) << "no e-mail, no location";
    // Some text and one location are enough to enable the button. Whether the address is valid is
    // decided only when it is pressed, as the next steps show.
    type(QStringLiteral("team-invite-email"), QStringLiteral("not-an-address"));
    // The second location is chosen first on purpose: the primary mark and the stored order must
    // then follow the choice and not the order in which the locations were made.
    ASSERT_TRUE(click(QStringLiteral("team-location-") + locations_[1]));
    EXPECT_EQ(find(QStringLiteral("team-primary-") + locations_[1]), nullptr) << "one location has no mark";
    ASSERT_TRUE(enabled(QStringLiteral("team-invite-submit")));
    ASSERT_TRUE(click(QStringLiteral("team-invite-submit")));
    EXPECT_EQ(find<MerovinTextField>(QStringLiteral("team-invite-email"))->errorText(),
              QStringLiteral("Enter a valid email"));
    EXPECT_TRUE(invitations().empty()) << "an e-mail without @ sends nothing";

    find<MerovinTextField>(QStringLiteral("team-invite-email"))->lineEdit()->clear();
    type(QStringLiteral("team-invite-email"), invitee.email);
    ASSERT_TRUE(click(QStringLiteral("team-location-") + locations_[0]));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-primary-") + locations_[0]) != nullptr; }));
    EXPECT_TRUE(selected(QStringLiteral("team-primary-") + locations_[1])) << "the first selected is primary";
    EXPECT_FALSE(selected(QStringLiteral("team-primary-") + locations_[0]));
    ASSERT_TRUE(click(QStringLiteral("team-role-VIEWER")));
    ASSERT_TRUE(waitFor([&] { return selected(QStringLiteral("team-role-VIEWER")); }));
    ASSERT_TRUE(click(QStringLiteral("team-invite-submit")));
    // The sheet closes once the invitation has gone through, so the server can be asked after
    // this.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-invite-sheet")) == nullptr; }));

    const Json sent = invitations();
    ASSERT_EQ(sent.size(), 1u);
    // The page names the invitation's row by the server's id, which is known only from this
    // answer.
    const QString invitationId = QString::fromStdString(sent[0]["id"].get<std::string>());
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-invitation-") + invitationId) != nullptr; }));

    admin(QStringLiteral("acceptInvitation"), {{"invitationId", invitationId.toStdString()}});
    // The acceptance happened behind the page's back, so the list has to be loaded again before
    // the row changes from invitation to member.
    ASSERT_TRUE(click(QStringLiteral("team-refresh")));
    const QString memberRow = QStringLiteral("team-member-") + invitee.uid;
    ASSERT_TRUE(waitFor([&] { return find(memberRow) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("team-invitation-") + invitationId), nullptr);

    // The invitee, signed in, acts in the account with viewer rights.
    std::unique_ptr<firestore::Firestore> inviteeDb = documents(*invitee.auth);
    // Read with the invitee's own login and straight from the server, so this also proves that the
    // invitee may see the grant.
    const firestore::QuerySnapshot grants =
        runTask(inviteeDb->collection("memberships")
                    .where("userId", "==", firestore::Value(invitee.uid.toStdString()))
                    .get(firestore::Source::server));
    ASSERT_EQ(grants.docs.size(), 1u);
    const Map grant = grants.docs[0].data();
    EXPECT_EQ(grant.find("accountId")->asString(), owner_.uid.toStdString());
    QStringList permissions;
    for (const firestore::Value& key : grant.find("permissions")->asArray()) {
        permissions.append(QString::fromStdString(key.asString()));
    }
    // The four permissions of the viewer role. The comparison includes their order.
    EXPECT_EQ(permissions, QStringList({"templates.viewAll", "passes.viewAll", "analytics.view", "settings.view"}));
    const std::optional<QString> role = QString::fromStdString(grant.find("role")->asString());
    // One permission from the list and one outside it, so a rule that grants everything or nothing
    // would fail one of the two checks.
    EXPECT_TRUE(collaboratorHasPermission(role, permissions, QStringLiteral("templates.viewAll")));
    EXPECT_FALSE(collaboratorHasPermission(role, permissions, QStringLiteral("passes.create")));
    QStringList placed;
    for (const firestore::Value& id : grant.find("locationIds")->asArray()) {
        placed.append(QString::fromStdString(id.asString()));
    }
    EXPECT_EQ(placed, QStringList({locations_[1], locations_[0]})) << "in the order chosen";

    ASSERT_TRUE(click(memberRow));
    ASSERT_TRUE(waitFor([&] { return selected(QStringLiteral("team-role-VIEWER")); }));
    // The permissions match the viewer role exactly, so no custom tile is offered.
    EXPECT_EQ(find(QStringLiteral("team-role-CUSTOM")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("team-role-EDITOR")));
    ASSERT_TRUE(click(QStringLiteral("team-edit-save")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-edit-sheet")) == nullptr; }));
    // The count rises from the viewer's 4 to the editor's 11 once the list has been loaded again,
    // which shows that the change was saved.
    ASSERT_TRUE(waitFor([&] { return rowSays(memberRow, QStringLiteral("11 permissions")); }));
    ASSERT_TRUE(click(memberRow));
    ASSERT_TRUE(waitFor([&] { return selected(QStringLiteral("team-role-EDITOR")); })) << "reopened as editor";

    // Removal takes two steps. click() waits for the confirm button, so no separate wait is needed
    // between them.
    ASSERT_TRUE(click(QStringLiteral("team-edit-remove")));
    ASSERT_TRUE(click(QStringLiteral("team-remove-confirm")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-empty")) != nullptr; }));
}

TEST_F(TeamPage, ARefusedLoadShowsTheErrorCardWithARetry)
{
    // The backend can be reached but refuses the key, so this is the path of a refused request and
    // not of a broken connection.
    open(AuthedHttp::owner(QStringLiteral("not-the-key")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-error")) != nullptr; }));
    EXPECT_NE(find(QStringLiteral("team-retry")), nullptr);
    EXPECT_EQ(find(QStringLiteral("team-member-") + owner_.uid), nullptr);
}

TEST_F(TeamPage, AMemberMatchingNoPresetKeepsItsOwnListWhenSavedOnTheCustomTile)
{
    const Person member = signUp();
    // These three permissions match none of the roles and no role is named, which is what brings
    // up the custom tile.
    const HttpResponse invited = api("POST", QStringLiteral("/users/invitations"),
                                     {{"email", member.email.toStdString()},
                                      {"permissions", {"passes.viewAll", "members.view", "scanning.validate"}},
                                      {"role", nullptr},
                                      {"templateIds", Json::array()},
                                      {"locationIds", {locations_[0].toStdString()}},
                                      {"primaryLocationId", locations_[0].toStdString()}});
    ASSERT_EQ(invited.status, 201) << invited.body.toStdString();
    admin(QStringLiteral("acceptInvitation"), {{"invitationId", parseJson(invited.body).value()["id"]}});
    open(ownerApi());
    const QString memberRow = QStringLiteral("team-member-") + member.uid;
    ASSERT_TRUE(click(memberRow));
    ASSERT_TRUE(waitFor([&] { return selected(QStringLiteral("team-role-CUSTOM")); }));
    // Saved without touching anything: the list read back must be the same three entries in the
    // same order, not those of some role.
    ASSERT_TRUE(click(QStringLiteral("team-edit-save")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-edit-sheet")) == nullptr; }));
    const Json members = parseJson(api("GET", QStringLiteral("/users/sub-accounts")).body).value()["subAccounts"];
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]["permissions"], Json({"passes.viewAll", "members.view", "scanning.validate"}));

    // Saving reloads the list, so the row has to be back before it is clicked again.
    ASSERT_TRUE(waitFor([&] { return find(memberRow) != nullptr; }));
    ASSERT_TRUE(click(memberRow));
    // The custom tile stands for the member's present list only. Choosing a role replaces that
    // list, and the tile goes at once, before anything is saved.
    ASSERT_TRUE(click(QStringLiteral("team-role-VIEWER")));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("team-role-CUSTOM")) == nullptr; }))
        << "once left, the custom tile is gone";
    ASSERT_TRUE(click(QStringLiteral("team-edit-cancel")));
}

TEST_F(TeamPage, ChangingARoleOrTheActiveSwitchInTheEditSheetKeepsTheKeyboardFocusOnIt)
{
    // Exactly the viewer's permissions, so the sheet opens with the viewer card selected.
    const QString uid = acceptedMember({"templates.viewAll", "passes.viewAll", "analytics.view", "settings.view"});
    open(ownerApi());
    ASSERT_TRUE(click(QStringLiteral("team-member-") + uid));
    ASSERT_TRUE(waitFor([&] { return selected(QStringLiteral("team-role-VIEWER")); }));
    // Without an active window there is no focus widget, and the focus checks below would fail for
    // the wrong reason.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    find<MerovinTextField>(QStringLiteral("team-edit-name"))->lineEdit()->setFocus();
    drainEvents(1);

    // The focus starts in the name field for the first role; for the second, the Tabs go on from
    // the first card. Staying on the card is therefore needed for the next round too.
    for (const QString& role : {QStringLiteral("ADMIN"), QStringLiteral("TEMPLATE_MANAGER")}) {
        const QString card = QStringLiteral("team-role-") + role;
        ASSERT_TRUE(tabTo(card)) << role.toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return selected(card); })) << role.toStdString();
        // Selecting may rebuild the cards. These rounds let that finish, so the check sees where
        // the focus ends up and not where it was at the key press.
        drainEvents(3);
        EXPECT_TRUE(focusedIn(card)) << role.toStdString() << ": focus went to "
                                     << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                     : QStringLiteral("nothing"))
                                            .toStdString();
    }

    // Back to a known place, so the way to the switch does not depend on which role card was last.
    find<MerovinTextField>(QStringLiteral("team-edit-name"))->lineEdit()->setFocus();
    ASSERT_TRUE(tabTo(QStringLiteral("team-edit-active")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    drainEvents(3);
    ASSERT_TRUE(waitFor([&] { return rowSays(QStringLiteral("team-edit-active"), QStringLiteral("Inactive")); }));
    drainEvents(3);
    EXPECT_TRUE(focusedIn(QStringLiteral("team-edit-active")));
    ASSERT_TRUE(click(QStringLiteral("team-edit-cancel")));
}

TEST_F(TeamPage, ChoosingARoleOrALocationInTheInviteSheetKeepsTheKeyboardFocusOnIt)
{
    open(ownerApi());
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-empty")) != nullptr; }));
    ASSERT_TRUE(click(QStringLiteral("team-invite")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-location-") + locations_[1]) != nullptr; }));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    const auto focusName = [] {
        return (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"))
            .toStdString();
    };

    for (const QString& card : {QStringLiteral("team-role-ADMIN"), QStringLiteral("team-location-") + locations_[0],
                                QStringLiteral("team-location-") + locations_[1]}) {
        // Each round starts from the same field, so every card is reached by tabbing forward,
        // wherever the last round ended.
        find<MerovinTextField>(QStringLiteral("team-invite-name"))->lineEdit()->setFocus();
        drainEvents(1);
        ASSERT_TRUE(tabTo(card)) << card.toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        drainEvents(3);
        EXPECT_TRUE(focusedIn(card)) << card.toStdString() << ": focus went to " << focusName();
    }
    EXPECT_TRUE(selected(QStringLiteral("team-role-ADMIN")));
    // The primary marks appear only when two locations are chosen. So the second location changes
    // the sheet's content while its card has the focus, the harder case for keeping it there.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-primary-") + locations_[0]) != nullptr; }))
        << "both locations are chosen";
    ASSERT_TRUE(click(QStringLiteral("team-invite-cancel")));
}

// Invite pressed far below a bad e-mail: the sheet scrolls back to the field, which takes the focus.
TEST_F(TeamPage, ABadInviteAddressPressedFromBelowComesIntoViewWithTheFocus)
{
    open(ownerApi());
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("team-empty")) != nullptr; }));
    ASSERT_TRUE(click(QStringLiteral("team-invite")));
    const QString lastLocation = QStringLiteral("team-location-") + locations_[1];
    ASSERT_TRUE(waitFor([&] { return find(lastLocation) != nullptr; }));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    // Has an @ and nothing after it, so looking for the sign alone would let it through.
    type(QStringLiteral("team-invite-email"), QStringLiteral("x@"));
    auto* email = find<MerovinTextField>(QStringLiteral("team-invite-email"));
    QScrollArea* scroll = nullptr;
    // Climbs from the field to the nearest scroll area around it. The loop also ends at the top of
    // the window, and the pointer then stays null.
    for (QWidget* up = email->parentWidget(); up && !scroll; up = up->parentWidget()) {
        scroll = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(find(lastLocation));
    drainEvents(2);
    // If the sheet fitted without scrolling, the field would be in view anyway and the test would
    // prove nothing.
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0) << "the sheet is scrolled down to its last location";
    ASSERT_TRUE(click(lastLocation));
    ASSERT_TRUE(click(QStringLiteral("team-invite-submit")));
    drainEvents(2);
    EXPECT_EQ(email->errorText(), QStringLiteral("Enter a valid email"));
    // Both rectangles are in screen coordinates, because the field and the viewport have different
    // parents. The whole field has to lie inside, not just its upper edge.
    const QRect viewport(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    const QRect field(email->mapToGlobal(QPoint(0, 0)), email->size());
    EXPECT_TRUE(viewport.contains(field)) << "the field and its error are in view";
    EXPECT_EQ(QApplication::focusWidget(), email->lineEdit());
    EXPECT_TRUE(find(QStringLiteral("team-invite-sheet")) != nullptr) << "nothing is sent";
}

} // namespace
} // namespace merovin::test
