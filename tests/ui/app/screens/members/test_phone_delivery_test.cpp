/*
 * Follows a pass resend that is held until its phone number is verified, from the member page
 * through the test phone sheet to the closing snack bar. SetUp gives the owner five free tests and
 * no verified number, addMemberWithPass() creates the member, and openDetails() shows that member,
 * so they are called in this order. The sheet and the tests share one TestPhonesHolder, and
 * textedCode() fetches from the sandbox what a person would read on the phone. The last two tests
 * drive the verifier without the member page.
 */
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/screens/members/details/member_details_screen.h"
#include "app/services/messaging/test_phone_api.h"
#include "app/widgets/messaging/test_phone_sheet.h"
#include "app/widgets/messaging/test_phone_verification.h"
#include "app/widgets/messaging/test_phone_verifier.h"
#include "members_fixture.h"
#include "platform/http/http_client.h"
#include "tests/support/event_pump.h"

#include <QLineEdit>
#include <QTest>

namespace merovin::test {
namespace {

using firestore::Map;

// The owner's pass texts paid by free tests only (no credit), the member page in a desktop window and the
// run's test phones over the owner's session.
class TestPhoneDeliveryTest : public MembersSandbox {
protected:
    void SetUp() override
    {
        MembersSandbox::SetUp();
        // This setting is global, not part of the window, so TearDown puts the default back for
        // the tests that follow.
        setMerovinToastTiming({0});
        // Five free tests make the "4 left" of the first test, and the empty phone list means that
        // no number counts as verified yet.
        runTask(db().collection("users")
                    .doc("seed-owner")
                    .update(Map{{"testMessages", Map{{"freeLeft", int64_t(5)}, {"phones", firestore::Array{}}}},
                                {"messageCredit", Map{{"cents", int64_t(0)}}}}));
        window_ = new QWidget;
        window_->resize(1200, 900);
        // The empty widget holds the place until openDetails() sets the page as the child.
        scope_ = new MerovinDesktopScope(new QWidget, window_);
        scope_->setGeometry(window_->rect());
        window_->show();
    }
    void TearDown() override
    {
        // Deletes the page with its window while user_, which the page points at, still exists;
        // the base TearDown resets it. Events left over from the deletion are drained before that
        // too.
        delete window_;
        drainEvents(2);
        setMerovinToastTiming({});
        MembersSandbox::TearDown();
    }

    // The last code texted to a number (the admin outbox keeps it beside the mails).
    static QString textedCode(const QString& phone)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        // The encoding turns the leading plus into %2B, because a bare plus in a query can be read
        // as a space.
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/outbox?email=") +
                       QUrl::toPercentEncoding(phone));
        // A body that isn't JSON counts as no messages, so the result is an empty string and
        // callers can simply keep waiting.
        const Json messages = parseJson(runTask(http.get(url, headers)).body).value_or(Json::object());
        QString code;
        for (const Json& message : messages.value("messages", Json::array())) {
            // The outbox holds other messages as well, so the kind is checked. Each match
            // overwrites the one before, which leaves the last in the list.
            if (message.value("kind", "") == "testPhoneCode") {
                code = QString::fromStdString(message.value("oobCode", ""));
            }
        }
        return code;
    }

    // A member with a phone and one pass of the test's template; gives the pass as the page lists it.
    Map addMemberWithPass(const QString& phone)
    {
        const std::string id = "pass-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
        // Kept for openDetails(), which shows this member; calling it without a member added first
        // would open the page with an empty id.
        memberId_ =
            QString::fromStdString(runTask(db().collection("members").add(Map{{"userId", std::string("seed-owner")},
                                                                              {"templateId", templateId_.toStdString()},
                                                                              {"name", std::string("Ivo Test")},
                                                                              {"phone", phone.toStdString()},
                                                                              {"created", int64_t(1'760'000'000'000)}}))
                                       .id());
        Map pass{{"userId", std::string("seed-owner")},     {"memberId", memberId_.toStdString()},
                 {"templateId", templateId_.toStdString()}, {"isValid", true},
                 {"created", int64_t(clock_.nowMs())},      {"customFields", Map{{"phone", phone.toStdString()}}}};
        runTask(db().collection("passes").doc(id).set(pass));
        // Set after the write: the stored document has no id field, but the map handed to
        // resendPass() needs one.
        pass.set("id", id);
        return pass;
    }

    MemberDetailsScreen& openDetails()
    {
        MemberDetailsServices services;
        services.members = this->services();
        // Drops the fake clock that services() puts in, since the tests that open this page never
        // advance it.
        services.members.clock = nullptr;
        // This is how the page reaches the sheet: a held resend calls it with the number and a
        // title, and the sheet works on the fixture's own holder.
        services.members.verifyTestPhone = [this](QWidget* over, QString phone, QString title) {
            return showTestPhoneSheet(over, &testPhones_, std::move(phone), std::move(title));
        };
        page_ = new MemberDetailsScreen(new MemberPageHolder(memberId_, services.members.data, services.members.user),
                                        services);
        scope_->setChild(page_);
        return *page_;
    }

    // Waits for a widget of this name and type that is visible and has a size, so it can be
    // clicked. If none comes in time the result is null, which is why the outcome of waitFor()
    // isn't looked at. Only window_ is searched, so whatever a test looks for must live in it.
    template <typename T = QWidget>
    T* shown(const QString& name)
    {
        T* found = nullptr;
        waitFor([&] {
            for (T* widget : window_->findChildren<T*>(name)) {
                if (widget->isVisible() && !widget->rect().isEmpty()) {
                    found = widget;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The snack bar's lines: the bold one, when there are two, and the message.
    static QStringList snackLines(const QWidget* snack)
    {
        QStringList lines;
        for (const MerovinText* text : snack->findChildren<MerovinText*>()) {
            lines << text->text();
        }
        return lines;
    }

    // Built before SetUp has created user_, so the session is looked up at each call; without a
    // user there is none.
    TestPhoneApi api_{[this] { return user_ ? user_->authedHttp() : std::nullopt; }};
    // Takes the address of api_ and so has to be declared after it.
    TestPhonesHolder testPhones_{&api_};
    QWidget* window_ = nullptr;
    MerovinDesktopScope* scope_ = nullptr;
    MemberDetailsScreen* page_ = nullptr;
    QString memberId_;
};

TEST_F(TestPhoneDeliveryTest, AResendHeldForAnUnverifiedNumberVerifiesItAndSendsAsAFreeTest)
{
    const QString phone = QStringLiteral("+385921110001");
    const Map pass = addMemberWithPass(phone);
    MemberDetailsScreen& page = openDetails();
    // The page loads the member and the passes separately; both must be done before a pass is
    // resent.
    ASSERT_TRUE(waitFor([&] { return !page.loading() && !page.passesLoading(); }));
    page.resendPass(pass);

    QWidget* send = shown(QStringLiteral("test-phone-send"));
    ASSERT_NE(send, nullptr) << "the held-back resend offers the sheet";
    auto* number = shown<MerovinTextField>(QStringLiteral("test-phone-number"));
    ASSERT_NE(number, nullptr);
    // The sheet starts with the member's own number, so nothing has to be typed here.
    EXPECT_EQ(number->text(), phone);
    renderTo(*window_, QStringLiteral("test_phone_number_entry.png"));
    QTest::mouseClick(send, Qt::LeftButton);
    auto* code = shown<MerovinTextField>(QStringLiteral("test-phone-code"));
    ASSERT_NE(code, nullptr);
    // The code field being shown doesn't prove that the text has reached the outbox, so the code
    // is waited for before it is typed.
    ASSERT_TRUE(waitFor([&] { return !textedCode(phone).isEmpty(); }));
    renderTo(*window_, QStringLiteral("test_phone_code_entry.png"));
    // The sixth digit verifies without a press.
    QTest::keyClicks(code->lineEdit(), textedCode(phone));

    QWidget* snack = shown(QStringLiteral("phone-delivery-done"));
    ASSERT_NE(snack, nullptr);
    // Two texts went out, the code and the pass, yet the count falls only from 5 to 4: the code
    // doesn't use up a free test.
    EXPECT_EQ(snackLines(snack), (QStringList{QStringLiteral("Pass resent"), QStringLiteral("Free test · 4 left")}));
    renderTo(*window_, QStringLiteral("phone_delivery_done.png"));
    // The sheet has to be gone by the time the result is shown.
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("test-phone-sheet")), nullptr);
}

TEST_F(TestPhoneDeliveryTest, CancellingTheSheetReportsTheHeldOutcomeOnAmber)
{
    const Map pass = addMemberWithPass(QStringLiteral("+385921110002"));
    MemberDetailsScreen& page = openDetails();
    ASSERT_TRUE(waitFor([&] { return !page.loading() && !page.passesLoading(); }));
    page.resendPass(pass);
    QWidget* cancel = shown(QStringLiteral("test-phone-cancel"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);

    QWidget* snack = shown(QStringLiteral("phone-delivery-held"));
    ASSERT_NE(snack, nullptr);
    // One line here, against the two of a finished resend.
    EXPECT_EQ(snackLines(snack), QStringList{QStringLiteral("Not texted · Number not verified")})
        << "the done text is left out of a held resend";
    renderTo(*window_, QStringLiteral("phone_delivery_held.png"));
}

TEST_F(TestPhoneDeliveryTest, TheVerifierRefusesAFourthNumberAndShowsTheFullListOnceItIsKnown)
{
    const QStringList verified{QStringLiteral("+385921110011"), QStringLiteral("+385921110012"),
                               QStringLiteral("+385921110013")};
    // Verifies three numbers through the holder itself, which fills the account's limit without
    // opening a sheet.
    for (const QString& phone : verified) {
        runTask(testPhones_.sendCode(phone, std::nullopt));
        runTask(testPhones_.verifyCode(phone, textedCode(phone)));
    }
    // Verifying doesn't fill the holder's list. The sheet therefore can't know that the limit is
    // reached and opens on number entry.
    ASSERT_FALSE(testPhones_.phones().has_value()) << "no account answer brought the list yet";

    // The task isn't awaited, because it would end only with the sheet, and the test works on the
    // sheet while it is open.
    QCoro::Task<std::optional<QString>> sheet =
        showTestPhoneSheet(scope_, &testPhones_, QStringLiteral("+385921110014"),
                           QStringLiteral("Not texted · Number not verified"), &clock_);
    auto* verifier = shown<TestPhoneVerifier>(QStringLiteral("test-phone-verifier"));
    ASSERT_NE(verifier, nullptr);
    QWidget* send = shown(QStringLiteral("test-phone-send"));
    ASSERT_NE(send, nullptr);
    // The fourth number is refused only when it is sent, as the full list isn't known here yet.
    QTest::mouseClick(send, Qt::LeftButton);
    auto* error = shown<MerovinText>(QStringLiteral("test-phone-error"));
    ASSERT_NE(error, nullptr);
    // The error text is read after the request has ended, not while it is still running.
    ASSERT_TRUE(waitFor([&] { return !verifier->state().busy(); }));
    EXPECT_EQ(error->text(), QStringLiteral("Up to 3 numbers"));
    EXPECT_EQ(verifier->state().view(), TestPhoneVerification::View::numberEntry);

    // Hands over the list as an account answer would. The view must change within this call, as
    // the next line checks it without a wait.
    api_.adoptTestMessages(Json{{"phones", Json::array({"+385921110011", "+385921110012", "+385921110013"})}});
    EXPECT_EQ(verifier->state().view(), TestPhoneVerification::View::full);
    for (const QString& phone : verified) {
        EXPECT_NE(shown(QStringLiteral("test-phone-full-") + phone), nullptr) << phone.toStdString();
    }
    drainEvents(3);
    renderTo(*window_, QStringLiteral("test_phone_full.png"));
    // Removing one number leaves two of three, so there is room again and the sheet goes back to
    // number entry.
    QWidget* remove = shown(QStringLiteral("test-phone-full-remove-") + verified[0]);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return verifier->state().view() == TestPhoneVerification::View::numberEntry; }));
    auto* number = shown<MerovinTextField>(QStringLiteral("test-phone-number"));
    ASSERT_NE(number, nullptr);
    // The number the sheet was opened with must survive the change to the full list and back.
    EXPECT_EQ(number->text(), QStringLiteral("+385921110014")) << "the initial number is still in the field";
}

TEST_F(TestPhoneDeliveryTest, TheCodeFieldTakesSixDigitsAndAWrongCodeKeepsIt)
{
    TestPhoneVerifier::Options options;
    options.initialNumber = QStringLiteral("+385921110021");
    // Placed in scope_ without a sheet around it. As a child of scope_ it is deleted with the
    // window, while testPhones_ and clock_ are still there.
    auto* verifier = new TestPhoneVerifier(testPhones_, *texts_, options, clock_, scope_);
    // No layout sizes it here, and shown() passes over widgets without a size.
    verifier->setGeometry(0, 0, 480, 400);
    verifier->show();
    QWidget* send = shown(QStringLiteral("test-phone-send"));
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    auto* code = shown<MerovinTextField>(QStringLiteral("test-phone-code"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(shown<MerovinText>(QStringLiteral("test-phone-sent-to"))->text(),
              QStringLiteral("We texted a code to +385921110021"));
    auto* resend = shown(QStringLiteral("test-phone-resend"));
    EXPECT_FALSE(resend->isEnabled());
    // The verifier runs on the fake clock, so these 30 seconds pass at once and the button is
    // enabled without a wait.
    clock_.advance(30'000);
    EXPECT_TRUE(resend->isEnabled());

    QWidget* confirm = shown(QStringLiteral("test-phone-confirm"));
    // With no code typed, the press must not start a request; busy would show one.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_FALSE(verifier->state().busy()) << "an empty code sends nothing";

    const QString right = textedCode(QStringLiteral("+385921110021"));
    // Picks a code that is certain to be wrong: "000000", or "111111" if the texted code happens
    // to be "000000".
    const QString wrong = right == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // For the wrong code "000000" this types "00ab00". The letters are dropped and "0000" stays,
    // two digits short of a full code.
    QTest::keyClicks(code->lineEdit(), wrong.left(2) + QStringLiteral("ab") + wrong.mid(2, 2));
    EXPECT_EQ(code->text(), wrong.left(4)) << "letters are not taken";
    // Types the last two digits and a 7. The sixth digit completes the code and starts the check
    // by itself, and the 7 must not get in.
    QTest::keyClicks(code->lineEdit(), wrong.right(2) + QStringLiteral("7"));
    ASSERT_TRUE(waitFor([&] { return !verifier->state().busy(); }));
    EXPECT_EQ(code->text(), wrong) << "no seventh digit, and a failed verify keeps the code";
    EXPECT_EQ(shown<MerovinText>(QStringLiteral("test-phone-error"))->text(), QStringLiteral("Wrong code"));
}

} // namespace
} // namespace merovin::test
