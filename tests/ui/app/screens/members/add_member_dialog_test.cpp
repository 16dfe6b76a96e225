/*
 * Drives the add-member dialog against the sandbox and then reads back what a save left there: the
 * member, its passes and the messages in the outbox. A test opens the dialog through the fixture,
 * fills fields by object name, saves, and waits for the dialog's callback to raise added_ before
 * it queries the server. Failures are provoked from outside the dialog, by making the pass API
 * answer with an error status or by signing out after the form has loaded. Plans have to be
 * prepared before the dialog is opened, since it receives the provider pointer at that moment.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/account_source.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/members/dialogs/add_member_dialog.h"
#include "app/services/templates/default_template_service.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "members_fixture.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace merovin::test {
namespace {

// Holds one dialog at a time with the window it opens over. The dialog's callback counts into
// added_, which the tests use as the sign that a save has finished.
class AddMemberDialogTest : public MembersSandbox {
protected:
    // With selectTemplate false the selection is left alone, so the dialog has to find a template
    // by itself. plans_ is null here unless the test has made a provider first. The wait uses
    // EXPECT because GoogleTest's ASSERT macros return without a value and can't be used in a
    // function that returns a reference.
    AddMemberDialog& openDialog(bool selectTemplate = true)
    {
        if (selectTemplate) {
            selection_.selectTemplate(templateId_, templateRecord_);
        }
        opener_ = std::make_unique<QWidget>();
        opener_->resize(900, 900);
        opener_->show();
        MembersScreenServices given = services();
        given.clock = nullptr;
        given.plans = plans_.get();
        dialog_ = new AddMemberDialog(
            given, opener_.get(), [this] { ++added_; }, opener_.get());
        dialog_->resize(600, 800);
        dialog_->show();
        EXPECT_TRUE(waitFor([&] { return dialog_->findChild<QWidget*>(QStringLiteral("add-member-email")); }))
            << "the template's fields load";
        return *dialog_;
    }
    // The key is the field's object name. The text goes in through the controller, without key
    // events, so a test about typing itself has to send keys instead. A missing field ends just
    // this helper, while the test goes on with a recorded failure.
    void type(const char* key, const QString& text)
    {
        auto* field = dialog_->findChild<MerovinTextField*>(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        field->controller()->setText(text);
    }
    // Makes the sandbox's pass API answer with the given HTTP status. The setting lives in the
    // sandbox and not in the dialog, so a test that sets it has to put it back with 0.
    void setPassApiFailure(int status)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/passApiFailure"));
        ASSERT_EQ(runTask(http.postJson(url, Json{{"status", status}}, headers)).status, 200);
    }
    // The query compares the name exactly, so a name typed with blanks around it is found under
    // its trimmed form just when it was stored trimmed.
    std::vector<firestore::DocumentSnapshot> membersNamed(const QString& name)
    {
        return runTask(db().collection("members")
                           .where("userId", "==", std::string("seed-owner"))
                           .where("name", "==", name.toStdString())
                           .get(firestore::Source::server))
            .docs;
    }
    // Passes point to their member by document id, so the id of a member found by membersNamed
    // leads to what was issued for it.
    std::vector<firestore::DocumentSnapshot> passesOf(const std::string& memberId)
    {
        return runTask(db().collection("passes")
                           .where("userId", "==", std::string("seed-owner"))
                           .where("memberId", "==", memberId)
                           .get(firestore::Source::server))
            .docs;
    }
    QStringList outboxKinds(const QString& address)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        // Percent-encoding turns the @ into %40 and a + into %2B; a plain + in a query string is
        // commonly read as a blank, which would ask for another address.
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/outbox?email=") +
                       QUrl::toPercentEncoding(address));
        // A body that doesn't parse becomes an empty object, and an answer without messages an
        // empty array, so both give an empty list instead of an exception.
        const Json answer = parseJson(runTask(http.get(url, headers)).body).value_or(Json::object());
        QStringList kinds;
        for (const Json& message : answer.value("messages", Json::array())) {
            kinds << QString::fromStdString(message.value("kind", ""));
        }
        return kinds;
    }
    // Checks that the button has a handler, which stands for a valid form, and then calls save()
    // directly without a mouse click. When the check fails, the helper returns before saving, so
    // added_ stays as it was.
    void pressSave()
    {
        auto* save = dialog_->findChild<MerovinButton*>(QStringLiteral("add-member-save"));
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->hasOnPressed()) << "the form is valid";
        dialog_->save();
    }

    // Members are destroyed in reverse order: opener_ goes before plans_, and plans_ before the
    // account source it was initialized with, so none of them outlives what it points to.
    SettableAccountSource account_;
    std::unique_ptr<MembershipPlansProvider> plans_;
    std::unique_ptr<QWidget> opener_;
    QPointer<AddMemberDialog> dialog_;
    int added_ = 0;
};

TEST_F(AddMemberDialogTest, ADigitalPassByMessageWritesTheMemberThePassAndTheOutbox)
{
    AddMemberDialog& dialog = openDialog();
    EXPECT_FALSE(dialog.readerCanEmulate());
    EXPECT_FALSE(dialog.formValid()) << "the required name is empty";
    // Putting the template id in the address ties the outbox query at the end to this test's own
    // message.
    const QString email = QStringLiteral("ivana.%1@example.test").arg(templateId_);
    type("add-member-name", QStringLiteral("  Ivana Babic "));
    type("add-member-email", QStringLiteral(" ") + email + QStringLiteral(" "));
    // Three blanks stand for a field that was touched but not filled; trimmed they are empty, so
    // the record must have no goal entry at all.
    type("add-member-field-goal", QStringLiteral("   "));
    pressSave();
    // The reads below don't wait or retry, so the callback has to come after the member, the pass
    // and the message are all in the sandbox.
    ASSERT_TRUE(waitFor([&] { return added_ == 1; }));

    const auto members = membersNamed(QStringLiteral("Ivana Babic"));
    ASSERT_EQ(members.size(), 1u);
    const MemberRecord& member = members.front().data();
    EXPECT_EQ(recordString(member, "email"), email);
    EXPECT_EQ(recordString(member, "templateId"), templateId_);
    EXPECT_FALSE(member.contains("goal")) << "blank fields are not written";
    EXPECT_FALSE(member.contains("phone"));

    const auto passes = passesOf(members.front().id());
    ASSERT_EQ(passes.size(), 1u);
    const firestore::Map& pass = passes.front().data();
    EXPECT_EQ(recordString(pass, "passType"), QStringLiteral("digital"));
    EXPECT_EQ(recordString(pass.find("templateFields")->asMap(), "holderName"), QStringLiteral("Ivana Babic"));
    EXPECT_EQ(recordString(pass.find("customFields")->asMap(), "email"), email);
    // No plan was picked, so the arrivals entry is a dash and not a count such as "0".
    EXPECT_EQ(recordString(pass.find("customFields")->asMap(), "membershipArrivals"), QStringLiteral("-"));
    EXPECT_EQ(outboxKinds(email), QStringList{QStringLiteral("PASS_EMAIL")});
}

TEST_F(AddMemberDialogTest, WithoutASelectedTemplateTheStoredDefaultTemplateIsTaken)
{
    // The default has to be stored before the dialog opens, because with nothing selected the
    // dialog looks it up while it loads.
    runTask(DefaultTemplateService::setDefaultTemplate(templateRecord_));
    openDialog(false);
    auto* name = dialog_->findChild<MerovinText*>(QStringLiteral("add-member-template-name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Gym"));
    EXPECT_EQ(dialog_->findChild<QWidget*>(QStringLiteral("add-member-no-template")), nullptr);
}

// Switching to a physical pass makes the filled form invalid again until a card value is set. That
// value must come back as the pass's redemptionValue, and although an email was typed, the outbox
// must stay empty for it.
TEST_F(AddMemberDialogTest, ACardReadGivesAPhysicalPassWithItsUidAndNoMessages)
{
    AddMemberDialog& dialog = openDialog();
    const QString email = QStringLiteral("card.%1@example.test").arg(templateId_);
    type("add-member-name", QStringLiteral("Marko Card"));
    type("add-member-email", email);
    dialog.setPassType(QStringLiteral("physical"));
    EXPECT_FALSE(dialog.formValid()) << "no card read yet";
    dialog.setNfcValue(QStringLiteral("04A1B2C3D4"));
    pressSave();
    ASSERT_TRUE(waitFor([&] { return added_ == 1; }));

    const auto members = membersNamed(QStringLiteral("Marko Card"));
    ASSERT_EQ(members.size(), 1u);
    const auto passes = passesOf(members.front().id());
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(recordString(passes.front().data(), "passType"), QStringLiteral("physical"));
    EXPECT_EQ(recordString(passes.front().data(), "redemptionValue"), QStringLiteral("04A1B2C3D4"));
    EXPECT_TRUE(outboxKinds(email).isEmpty()) << "a physical pass asks for no sending";
}

// Arrivals typed above the plan's maximum show clamped as they are typed, and the pass is issued with the
// count the field showed.
TEST_F(AddMemberDialogTest, TypedArrivalsAboveThePlansMaximumShowClampedAndThePassTakesTheShownCount)
{
    // The plan runs three months and allows ten visits; the ten is the maximum that the typed
    // count is held against.
    runTask(db().collection("membership_plans")
                .add(firestore::Map{{"userId", std::string("seed-owner")},
                                    {"templateId", templateId_.toStdString()},
                                    {"name", std::string("Ten visits")},
                                    {"type", std::string("timeWithQuantity")},
                                    {"duration", int64_t(3)},
                                    {"durationUnit", std::string("month")},
                                    {"quantity", int64_t(10)},
                                    {"isActive", true},
                                    {"created", int64_t(1'760'000'000'000)}}));
    // The order matters: the account is set before initialize() so the provider knows whose plans
    // to load, loadPlans() finishes before the dialog is built, and openDialog() then passes on
    // the pointer held in plans_.
    plans_ = std::make_unique<MembershipPlansProvider>(&db());
    AccountState owner;
    // Both ids are the same because the owner works on its own account; the id also has to match
    // the userId written in the plan.
    owner.effectiveUserId = owner.signedInUserId = QStringLiteral("seed-owner");
    account_.setState(owner);
    plans_->initialize(&account_);
    runTask(plans_->loadPlans());
    AddMemberDialog& dialog = openDialog();
    auto* selector = dialog.findChild<DynamicExpirationSelector*>();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && selector->plans().size() == 1; }));
    selector->pickPlan(selector->plans().front());
    MerovinNumberField* arrivals = nullptr;
    // The arrivals field belongs to plans with a quantity, so it is looked up again on each try
    // until picking the plan has brought it into view.
    ASSERT_TRUE(waitFor([&] {
        arrivals = dialog.findChild<MerovinNumberField*>(QStringLiteral("expiration-initial-arrivals"));
        return arrivals && arrivals->isVisible();
    }));
    QLineEdit* edit = arrivals->textField()->lineEdit();
    edit->setFocus();
    // Real key events are needed because the clamping is meant to happen during typing. 99 is
    // above the plan's quantity of 10, so the field has to end at 10.
    QTest::keyClicks(edit, QStringLiteral("99"));
    drainEvents(2);
    EXPECT_EQ(arrivals->text(), QStringLiteral("10")) << "the field shows the count that will be stored";

    type("add-member-name", QStringLiteral("Tena Visits"));
    pressSave();
    ASSERT_TRUE(waitFor([&] { return added_ == 1; }));
    const auto members = membersNamed(QStringLiteral("Tena Visits"));
    ASSERT_EQ(members.size(), 1u);
    const auto passes = passesOf(members.front().id());
    ASSERT_EQ(passes.size(), 1u);
    const firestore::Map custom = passes.front().data().find("customFields")->asMap();
    EXPECT_EQ(recordString(custom, "membershipArrivals"), QStringLiteral("10"));
    // The count and the maximum are both 10 here, which shows that the typed 99 reached neither of
    // them.
    EXPECT_EQ(recordString(custom, "membershipMaxArrivals"), QStringLiteral("10"));
}

// The member is written before the pass is asked for, so an error from the pass API must leave the
// member stored without a pass. The dialog still reports the member as added.
TEST_F(AddMemberDialogTest, AFailingPassApiKeepsTheMemberAndWarns)
{
    AddMemberDialog& dialog = openDialog();
    type("add-member-name", QStringLiteral("Petra Fails"));
    setPassApiFailure(503);
    pressSave();
    // The result is kept and the failure switched off before it is asserted, since ASSERT_TRUE
    // returns at once and would otherwise leave the sandbox's pass API failing for later tests.
    const bool closed = waitFor([&] { return added_ == 1; });
    setPassApiFailure(0);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(dialog.errorText().has_value()) << "the dialog closes with a warning, not an error";
    const auto members = membersNamed(QStringLiteral("Petra Fails"));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(passesOf(members.front().id()).empty());
}

TEST_F(AddMemberDialogTest, AFailedMemberWriteStaysOpenWithTheError)
{
    AddMemberDialog& dialog = openDialog();
    type("add-member-name", QStringLiteral("Nobody"));
    // Signing out comes after the form has loaded, so the template's fields are there and the form
    // stays valid, while the member write itself lacks a signed-in user. Draining events lets the
    // sign-out be noticed before the save.
    FirebaseApp::instance().auth().signOut();
    drainEvents();
    pressSave();
    ASSERT_TRUE(waitFor([&] { return dialog.errorText().has_value(); }));
    EXPECT_TRUE(dialog.errorText()->startsWith(QStringLiteral("Failed to add member: ")))
        << dialog.errorText()->toStdString();
    EXPECT_FALSE(dialog.saving());
    // The callback must not have run, because it tells the opener that a member was added.
    EXPECT_EQ(added_, 0);
}

TEST_F(AddMemberDialogTest, ChoosingAPassTypeByKeyboardKeepsTheFocusOnTheChosenType)
{
    AddMemberDialog& dialog = openDialog();
    opener_->activateWindow();
    // Qt gives no focus widget while none of the application's windows is active, so the focus
    // checks need the window to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(opener_.get()));
    // Looks the widget up by name on each call, so a segment that was rebuilt after a choice is
    // still found. Focus on a descendant counts too, because the focusable part may lie inside the
    // named widget.
    const auto focusedIn = [&](const QString& name) {
        QWidget* target = dialog.findChild<QWidget*>(name);
        QWidget* focused = QApplication::focusWidget();
        return target && focused && (focused == target || target->isAncestorOf(focused));
    };
    const auto tabTo = [&](const QString& name) {
        // The limit of 40 steps ends the search when Tab never reaches the target; the caller's
        // assertion then fails instead of the test hanging. With no focus widget the key goes to
        // the opener, which gives Tab a place to start.
        for (int step = 0; step < 40 && !focusedIn(name); ++step) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : opener_.get(), Qt::Key_Tab);
            test::drainEvents(1);
        }
        return focusedIn(name);
    };
    // The dialog starts on the digital type, so taking physical first and digital last makes each
    // round a real change of type.
    for (const char* type : {"physical", "nopass", "digital"}) {
        const QString segment = QStringLiteral("add-member-pass-type-") + QString::fromLatin1(type);
        // Each round starts from the name field, so the Tab path doesn't depend on where the round
        // before left the focus.
        dialog.findChild<MerovinTextField*>(QStringLiteral("add-member-name"))->lineEdit()->setFocus();
        test::drainEvents(1);
        ASSERT_TRUE(tabTo(segment)) << type;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        test::drainEvents(3);
        EXPECT_EQ(dialog.passType(), QString::fromLatin1(type));
        EXPECT_TRUE(focusedIn(segment)) << type << ": focus went to "
                                        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                        : QStringLiteral("nothing"))
                                               .toStdString();
    }
}

} // namespace
} // namespace merovin::test
