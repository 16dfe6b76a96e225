/*
 * Tests how a member's details are opened and what the compact details page does with the member,
 * its passes and its activity. The first three tests need no sandbox and check whether an opener
 * on a surrounding widget or the installed page factory handles a request. The others push the
 * page on a navigator, start an action on it, work the sheet or dialog that appears, and compare
 * both the stored document and the reloaded cards. A page that has settled may still show the
 * state from before an action, so the waits also ask for the changed value.
 */
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/models/membership_plan.h"
#include "app/models/pass_status.h"
#include "app/providers/loyalty_pass_changes.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/members/compact/compact_create_pass_sheet.h"
#include "app/screens/members/compact/compact_edit_member_dialog.h"
#include "app/screens/members/compact/compact_freeze_pass_sheet.h"
#include "app/screens/members/compact/compact_renew_pass_sheet.h"
#include "app/screens/members/compact/mobile_member_details_screen.h"
#include "app/screens/members/compact/pass_form_section.h"
#include "app/screens/members/member_details_opener.h"
#include "app/screens/mobile/widgets/compact_loyalty_openers.h"
#include "app/screens/mobile/widgets/loyalty_stamp_sheet.h"
#include "app/services/auth/auth_service.h"
#include "app/services/loyalty/stamp_service.h"
#include "app/services/passes/pass_creation_service.h"
#include "app/services/passes/pass_freezing_service.h"
#include "members_fixture.h"
#include "platform/async/local_zone.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace merovin::test {
namespace {

using firestore::Map;

// Installs a compact page factory for one test and takes it away after.
class CompactPageFactory {
public:
    explicit CompactPageFactory(MemberDetailsOpener::CompactPage build)
    {
        MemberDetailsOpener::setCompactPage(std::move(build));
    }
    // The factory is kept in static state and its lambda refers to locals of the test, so leaving
    // it installed would let a later test call into variables that are gone.
    ~CompactPageFactory() { MemberDetailsOpener::setCompactPage({}); }
};

// The request from leaf goes up to inner, the closest widget with an opener, and the one from
// outer finds the opener on outer itself. The factory is installed to prove by its counter that it
// isn't used while an opener is in reach.
TEST(MemberDetailsOpenerTest, TheNearestOpenerWinsAndNoCompactPageIsBuilt)
{
    int built = 0;
    CompactPageFactory factory([&built](const QWidget*, const QString&) -> QWidget* {
        ++built;
        return new QWidget;
    });
    QWidget outer;
    auto* inner = new QWidget(&outer);
    auto* leaf = new QWidget(inner);
    QStringList opened;
    new MemberDetailsOpener(&outer, [&](const QString& id) { opened << QStringLiteral("outer:") + id; });
    new MemberDetailsOpener(inner, [&](const QString& id) { opened << QStringLiteral("inner:") + id; });

    openMemberDetails(leaf, QStringLiteral("m-1"));
    openMemberDetails(&outer, QStringLiteral("m-2"));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("inner:m-1"), QStringLiteral("outer:m-2")}));
    EXPECT_EQ(built, 0);
}

// A widget inside a hosted page finds an opener without having installed one, while a widget with
// no host gets null. Callers can use that null to tell that a compact page is needed.
TEST(MemberDetailsOpenerTest, AHostedPageCarriesAnOpener)
{
    auto* hosted = new QWidget;
    HostedPage page(std::nullopt, hosted);
    EXPECT_NE(MemberDetailsOpener::maybeOf(hosted), nullptr);
    QWidget alone;
    EXPECT_EQ(MemberDetailsOpener::maybeOf(&alone), nullptr);
}

// With no opener above the caller, the factory's page goes on the navigator around it. The depth
// of 2 is the root page plus the pushed one, and handling back must bring the very same root
// widget up again.
TEST(MemberDetailsOpenerTest, WithoutAnOpenerTheCompactPageIsPushedAndBackReturns)
{
    QStringList built;
    CompactPageFactory factory([&built](const QWidget*, const QString& id) -> QWidget* {
        built << id;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("compact-page"));
        return page;
    });
    QWidget* first = nullptr;
    // The navigator has to build its root page during construction, since first is used as a
    // parent on the next line.
    DesktopInnerNavigator navigator([&first] { return first = new QWidget; });
    auto* caller = new QWidget(first);

    openMemberDetails(caller, QStringLiteral("m-9"));
    EXPECT_EQ(built, QStringList{QStringLiteral("m-9")});
    ASSERT_EQ(navigator.depth(), 2);
    EXPECT_EQ(navigator.currentPage()->objectName(), QStringLiteral("compact-page"));
    EXPECT_TRUE(navigator.handleBack());
    EXPECT_EQ(navigator.currentPage(), first);
}

// The members sandbox with a loyalty stamp template and the compact page pushed on a navigator in a
// phone-wide window.
class CompactMemberDetailsTest : public MembersSandbox {
protected:
    // The base set-up runs first because the template, the database and the signed-in user used
    // below come from it.
    void SetUp() override
    {
        MembersSandbox::SetUp();
        // This setting outlives the fixture, so TearDown sets it back with an empty value.
        setMerovinToastTiming({0});
        templateRecord_.set("type", std::string("loyalty"));
        // The ten stamps belong to the template and not to a pass; a pass with 3 collected is
        // therefore shown as "3 / 10 Stamps".
        templateRecord_.set("pass", std::string(R"({"useStampCollection":true,"stampCount":10})"));
        // The changed record is written back as well, because the page loads the template from the
        // database and doesn't see the fixture's copy.
        runTask(db().collection("templates").doc(templateId_.toStdString()).set(templateRecord_));
        window_ = new QWidget;
        window_->resize(420, 900);
        auto* layout = new QVBoxLayout(window_);
        navigator_ = new DesktopInnerNavigator([] { return new QWidget; });
        layout->addWidget(navigator_);
        window_->show();
    }
    void TearDown() override
    {
        // The window goes first, with the navigator, pages and sheets in it, and the drained
        // events let deferred deletions run. After that the base class can take down the user and
        // database those widgets worked with.
        delete window_;
        drainEvents(2);
        setMerovinToastTiming({});
        MembersSandbox::TearDown();
    }

    // Owner, template and creation time are set last, so they replace values of the same name
    // passed in by the caller. Returns the id the database gave the new document.
    QString addOwnMember(Map fields)
    {
        fields.set("userId", std::string("seed-owner"));
        fields.set("templateId", templateId_.toStdString());
        fields.set("created", int64_t(1'760'000'000'000));
        return QString::fromStdString(runTask(db().collection("members").add(fields)).id());
    }

    // The entries of extra are applied after the defaults, so a test can add one, such as
    // stampCollection, or replace one, such as isValid. The id is "pass-" followed by twelve hex
    // digits of a fresh UUID, which keeps passes of different tests apart.
    QString addPass(const QString& memberId, Map custom, Map extra = {})
    {
        const std::string id = "pass-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
        Map pass{{"userId", std::string("seed-owner")},     {"memberId", memberId.toStdString()},
                 {"templateId", templateId_.toStdString()}, {"isValid", true},
                 {"created", int64_t(clock_.nowMs())},      {"customFields", std::move(custom)}};
        for (const firestore::MapEntry& entry : extra) {
            pass.set(entry.key, entry.value);
        }
        runTask(db().collection("passes").doc(id).set(pass));
        return QString::fromStdString(id);
    }

    // Reads from the server, so a test sees what was stored and not what the page holds in memory.
    Map storedPass(const QString& id)
    {
        return runTask(db().collection("passes").doc(id.toStdString()).get(firestore::Source::server)).data();
    }

    // The pass id is a fixed text, as these tests look at the event's member and time and not at
    // its pass.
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

    // Builds the services, pushes the page and returns at once while it is still loading, so a
    // caller waits for settled() before it uses passes or member data. launched_ and signedOut_
    // are reached through this and can change while the page is open.
    MobileMemberDetailsScreen& open(const QString& memberId)
    {
        MemberDetailsServices services;
        services.members = this->services();
        services.members.clock = nullptr;
        services.members.data =
            std::make_shared<const MemberData>(&db(), clients_, [this]() -> std::optional<AuthedHttp> {
                // signedOut_ is read when credentials are asked for and not when the page is
                // built, so a test can load the page normally and then take the credentials away.
                return signedOut_ ? std::nullopt : user_->authedHttp();
            });
        // Decided once per page: compactLoyalty_ has to be set before open(), and setting it later
        // has no effect on a page already built.
        if (compactLoyalty_) {
            services.loyaltyDialog = [this](QWidget* over, Map pass, TemplateRecord record, LoyaltyCounter counter) {
                return openLoyalty(over, std::move(pass), std::move(record), counter);
            };
        }
        // Records the address and reports success, so the test run starts no phone or chat
        // program.
        services.openExternally = [this](const QUrl& url) {
            launched_ << url;
            return true;
        };
        page_ = new MobileMemberDetailsScreen(
            new MemberPageHolder(memberId, services.members.data, services.members.user), services);
        navigator_->push(page_);
        return *page_;
    }

    // The phase alone isn't enough, because the passes and the template load separately. The page
    // must have been opened and still exist, as page_ is dereferenced without a check.
    bool settled() const
    {
        return page_->phase() == MobileMemberDetailsScreen::Phase::ready && !page_->passesLoading() &&
               !page_->templateLoading();
    }

    // A missing widget gives an empty string, so the function can be polled inside a wait while
    // cards are being rebuilt.
    QString shownText(const QString& name) const
    {
        auto* text = window_->findChild<MerovinText*>(name);
        return text ? text->text() : QString();
    }

    // Buttons of sheets and confirmations appear some time after the call that opens them, so the
    // click waits until the widget is visible and has been laid out. An empty rectangle would give
    // the mouse event no point inside the button.
    void click(const QString& name)
    {
        QWidget* button = nullptr;
        ASSERT_TRUE(waitFor([&] {
            button = window_->findChild<QWidget*>(name);
            return button && button->isVisible() && !button->rect().isEmpty();
        })) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QWidget* window_ = nullptr;
    DesktopInnerNavigator* navigator_ = nullptr;
    // Clears itself when the page is deleted, while window_ and navigator_ are plain pointers that
    // stay valid until TearDown.
    QPointer<MobileMemberDetailsScreen> page_;
    bool signedOut_ = false;
    bool compactLoyalty_ = false;
    QList<QUrl> launched_;

    // Bridges the page's loyalty callback to the two compact sheets. The pass and the record are
    // taken by value because the coroutine goes on after the caller has returned. The result tells
    // whether the pass was changed: a sheet that ends without an updated pass gives false.
    QCoro::Task<bool> openLoyalty(QWidget* over, Map pass, TemplateRecord record, LoyaltyCounter counter)
    {
        const StampAccount account{user_->authedHttp(), QStringLiteral("seed-owner"), nullptr};
        const auto changes =
            std::make_shared<LoyaltyPassChanges>(account, std::nullopt, pass, templatePassDesign(record), record);
        if (counter == LoyaltyCounter::stamps) {
            QCoro::Task<std::optional<Map>> showing = showCompactStampSheet(over, changes);
            const std::optional<Map> updated = co_await std::move(showing);
            co_return updated.has_value();
        }
        QCoro::Task<std::optional<Map>> showing = showCompactPointsSheet(over, changes);
        const std::optional<Map> updated = co_await std::move(showing);
        co_return updated.has_value();
    }
};

// The kind of card follows from membershipMaxArrivals: "10" makes a membership card with the
// plan's name and the count of visits, and "-" means no limit and makes a loyalty card with the
// stamps.
TEST_F(CompactMemberDetailsTest, APassWithALimitIsAMembershipCardAndOneWithoutALoyaltyCard)
{
    const QString member =
        addOwnMember(Map{{"name", std::string("Lea Loyal")}, {"phone", std::string("+385 91 234 5678")}});
    const QString membership = addPass(member, Map{{"membershipType", std::string("Ten visits")},
                                                   {"validUntil", std::string("2099-01-01")},
                                                   {"membershipArrivals", std::string("3")},
                                                   {"membershipMaxArrivals", std::string("10")}});
    // The pass holds just the 3 collected stamps; the 10 in the expected title comes from the
    // template stored in SetUp.
    const QString loyalty = addPass(member, Map{{"membershipMaxArrivals", std::string("-")}},
                                    Map{{"stampCollection", Map{{"totalCollected", 3}}}});
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 2; }));
    drainEvents();

    EXPECT_EQ(shownText(QStringLiteral("pass-card-title-") + loyalty), QStringLiteral("3 / 10 Stamps"));
    EXPECT_EQ(shownText(QStringLiteral("pass-card-title-") + membership), QStringLiteral("Ten visits"));
    EXPECT_TRUE(shownText(QStringLiteral("pass-card-subtitle-") + membership).contains(QStringLiteral("3 / 10")));
    EXPECT_EQ(shownText(QStringLiteral("member-info-value-phone")), QStringLiteral("+385 91 234 5678"));
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("pass-qr-") + loyalty), nullptr);
}

// The four actions run in turn on one pass, and each starts from the state the one before left.
// Before the next action the cards must have reloaded, because the action is given the pass record
// the page holds at that moment.
TEST_F(CompactMemberDetailsTest, InvalidateValidateFreezeAndUnfreezeChangeTheSandboxPass)
{
    const QString member = addOwnMember(Map{{"name", std::string("Ivo Valid")}});
    const QString pass =
        addPass(member, Map{{"membershipMaxArrivals", std::string("10")}, {"validUntil", std::string("2099-01-01")}});
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));

    page.runPassAction(CompactPassAction::invalidate, page.passes().front());
    click(QStringLiteral("pass-validity-confirm"));
    ASSERT_TRUE(waitFor([&] { return !storedPass(pass).find("isValid")->asBool(); }));
    // The stored pass can change before the page has fetched it again, so the reload is a wait of
    // its own.
    ASSERT_TRUE(waitFor([&] {
        return settled() && page.passes().size() == 1 && !page.passes().front().find("isValid")->asBool();
    })) << "the cards reload";

    page.runPassAction(CompactPassAction::validate, page.passes().front());
    click(QStringLiteral("pass-validity-confirm"));
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().front().find("isValid")->asBool(); }));
    EXPECT_TRUE(storedPass(pass).find("isValid")->asBool());

    page.runPassAction(CompactPassAction::freeze, page.passes().front());
    QPointer<CompactFreezePassSheet> sheet;
    ASSERT_TRUE(waitFor([&] { return (sheet = window_->findChild<CompactFreezePassSheet*>()) != nullptr; }));
    // 366 days is over the limit, so freeze() must return without starting a request. The same
    // sheet then takes 7, which shows that a refusal leaves it usable.
    sheet->days()->setText(QStringLiteral("366"));
    sheet->freeze();
    drainEvents();
    EXPECT_FALSE(sheet->freezing()) << "an over-long freeze is refused before sending";
    sheet->days()->setText(QStringLiteral("7"));
    sheet->freeze();
    ASSERT_TRUE(waitFor([&] { return PassFreezingService::isPassCurrentlyFrozen(storedPass(pass)); }));
    ASSERT_TRUE(waitFor([&] { return sheet.isNull(); })) << "the sheet closes";
    ASSERT_TRUE(waitFor([&] {
        return settled() && page.passes().size() == 1 &&
               PassFreezingService::isPassCurrentlyFrozen(page.passes().front());
    })) << "the cards reload";
    // Unfreezing shows no sheet and no confirmation here, so the test goes straight to waiting for
    // the stored pass.
    page.runPassAction(CompactPassAction::unfreeze, page.passes().front());
    ASSERT_TRUE(waitFor([&] { return !PassFreezingService::isPassCurrentlyFrozen(storedPass(pass)); }));
    ASSERT_TRUE(
        waitFor([&] { return settled() && !PassFreezingService::isPassCurrentlyFrozen(page.passes().front()); }));
}

TEST_F(CompactMemberDetailsTest, AStampPassCreatedWithThreeStartingStampsShowsThemAndTheHeldPhoneNotice)
{
    // Texts paid by free tests only, to an unverified number: the delivery is held.
    auto owner = db().collection("users").doc("seed-owner");
    runTask(owner.update(Map{{"testMessages", Map{{"freeLeft", int64_t(5)}, {"phones", firestore::Array{}}}},
                             {"messageCredit", Map{{"cents", int64_t(0)}}}}));
    // The owner's document is shared with other tests. The guard removes both fields on every way
    // out of the test, including the early return of a failed ASSERT.
    const auto restore = qScopeGuard([&] {
        runTask(owner.update(Map{{"testMessages", firestore::Value::deleteField()},
                                 {"messageCredit", firestore::Value::deleteField()}}));
    });
    const QString member = addOwnMember(Map{{"name", std::string("Sara Start")},
                                            {"phone", std::string("+385 92 111 0009")},
                                            {"preferredLanguage", std::string("en")}});
    // The member's preferred language is English, and the sheet opened from this page must start
    // with that as the pass's locale.
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    page.addPass();
    QPointer<CompactCreatePassSheet> sheet;
    ASSERT_TRUE(waitFor([&] {
        sheet = window_->findChild<CompactCreatePassSheet*>();
        return sheet && !sheet->loadingPlans() && sheet->formValue().has_value();
    })) << "the form reports its first value after its first frame";
    EXPECT_EQ(sheet->formValue()->locale, QStringLiteral("en"));
    EXPECT_EQ(sheet->formValue()->startingStamps, 0);
    EXPECT_FALSE(sheet->formValue()->startingPoints.has_value());
    EXPECT_FALSE(sheet->formValue()->plan.has_value());
    // Stamps are numbered from 0, so the one named 2 is the third and a click on it gives a count
    // of 3.
    click(QStringLiteral("start-stamp-2"));
    EXPECT_EQ(sheet->formValue()->startingStamps, 3);
    EXPECT_EQ(shownText(QStringLiteral("start-stamps-count")), QStringLiteral("3 / 10"));

    // The second call comes while the first is still running and must do nothing; the wait below
    // for exactly one pass would fail if it made another.
    sheet->create();
    sheet->create();
    EXPECT_TRUE(sheet->creating());
    ASSERT_TRUE(waitFor([&] { return sheet.isNull(); })) << "a success closes the sheet";
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; })) << "one pass, the cards reload";
    const QString pass = recordText(page.passes().front(), "id").value_or(QString());
    // The stamps are written after the pass itself, so the new pass may be read before it has a
    // stampCollection. The tests for null and for a map keep such an early read from being
    // dereferenced.
    ASSERT_TRUE(waitFor([&] {
        const Map stored = storedPass(pass);
        const firestore::Value* collection = stored.find("stampCollection");
        return collection && collection->isMap() && collection->asMap().find("totalCollected") &&
               collection->asMap().find("totalCollected")->asNumber() == 3;
    })) << "the starting stamps are set on the new pass";
    // The cards may have loaded between the creation of the pass and the writing of its stamps, so
    // the page is told to load again before the title is checked.
    page.reload();
    ASSERT_TRUE(waitFor([&] {
        return settled() && shownText(QStringLiteral("pass-card-title-") + pass) == QStringLiteral("3 / 10 Stamps");
    }));
    QWidget* held = nullptr;
    // The search starts at the window because the sheet is already gone by now and the notice has
    // to live outside it.
    ASSERT_TRUE(waitFor([&] { return (held = window_->findChild<QWidget*>(QStringLiteral("phone-delivery-held"))); }))
        << "the held phone delivery is reported after the sheet closed";
}

// The same call is made twice with one difference, the userId in the template. With another
// account's id the creation must be refused, and with the session's own id it must go through, so
// the refusal can't come from the member or the other arguments.
TEST_F(CompactMemberDetailsTest, APassIsIssuedWithTheKeyOfTheTemplatesOwner)
{
    const QString member = addOwnMember(Map{{"name", std::string("Olga Owner")}});
    const Map data{{"memberId", member.toStdString()}, {"name", std::string("Olga Owner")}};
    const auto issue = [&](const TemplateRecord& passTemplate) {
        return runTask(PassCreationService::createPassFromMemberData(std::nullopt, QStringLiteral("en"), data, false,
                                                                     false, std::nullopt, passTemplate, templateId_,
                                                                     user_->authedHttp(), &db(), clients_));
    };
    TemplateRecord foreign = templateRecord_;
    foreign.set("userId", std::string("seed-member")); // an account whose key this session does not hold
    const Json refused = issue(foreign);
    // The default is chosen against the expectation: an answer without the flag counts as success
    // here and as failure in the check on issued, so a missing flag fails both.
    EXPECT_FALSE(refused.value("success", true)) << refused.dump();
    const Json issued = issue(templateRecord_);
    EXPECT_TRUE(issued.value("success", false)) << issued.dump();
}

TEST_F(CompactMemberDetailsTest, ACreationRetriedWithItsKeyAfterALostAnswerStoresOnePass)
{
    const QString member = addOwnMember(Map{{"name", std::string("Rita Retry")}});
    const Map data{{"memberId", member.toStdString()}, {"name", std::string("Rita Retry")}};
    // Makes the same request each time except for the last argument, the key, and returns the id
    // of the pass in the answer. Equal ids therefore mean that a request with a known key was
    // given the existing pass.
    const auto issue = [&](const QString& key) {
        const Json answer = runTask(PassCreationService::createPassFromMemberData(
            std::nullopt, QStringLiteral("en"), data, false, false, std::nullopt, templateRecord_, templateId_,
            user_->authedHttp(), &db(), clients_, key));
        EXPECT_TRUE(answer.value("success", false)) << answer.dump();
        return answer["data"].value("id", std::string());
    };
    // The first answer is lost to the sheet; its retry carries the same key and gets the same pass.
    const std::string first = issue(QStringLiteral("sheet-key-1"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(issue(QStringLiteral("sheet-key-1")), first);
    EXPECT_NE(issue(QStringLiteral("sheet-key-2")), first) << "another sheet makes another pass";
}

TEST_F(CompactMemberDetailsTest, AFailedCreationKeepsTheSheetOpenWithTheError)
{
    const QString member = addOwnMember(Map{{"name", std::string("Filip Fail")}});
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    // Set after the page has settled, so loading works and it is the creation that runs without
    // credentials. user_ itself stays signed in.
    signedOut_ = true; // the pass API sees no credential
    page.addPass();
    QPointer<CompactCreatePassSheet> sheet;
    ASSERT_TRUE(waitFor([&] {
        sheet = window_->findChild<CompactCreatePassSheet*>();
        return sheet && sheet->formValue().has_value();
    }));
    sheet->create();
    // The null check makes a sheet that closed by mistake fail the wait, where reading creating()
    // through an empty pointer would crash.
    ASSERT_TRUE(waitFor([&] { return sheet && !sheet->creating(); }));
    ASSERT_TRUE(sheet->errorText().has_value());
    EXPECT_FALSE(sheet->errorText()->isEmpty());
    EXPECT_TRUE(window_->findChild<QWidget*>(QStringLiteral("create-pass-error"))->isVisible());
    // The error must not leave a half-made pass among the cards.
    EXPECT_TRUE(page.passes().empty());
}

TEST_F(CompactMemberDetailsTest, EditingWritesTrimmedValuesAndAClearedEmailReallyGoes)
{
    // The phone is stored as an integer on purpose, to check that the dialog can show and save a
    // value that isn't text.
    const QString member = addOwnMember(Map{
        {"name", std::string("Eva Edit")}, {"email", std::string("Eva@Example.com")}, {"phone", int64_t(38591234)}});
    // emailLower is a lower-case copy of the email. It is put in the document so the test can see
    // that clearing the email takes the copy away too.
    runTask(db().collection("members")
                .doc(member.toStdString())
                .update(Map{{"emailLower", std::string("eva@example.com")}}));
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    page.editMember();
    QPointer<CompactEditMemberDialog> dialog;
    ASSERT_TRUE(waitFor([&] { return (dialog = window_->findChild<CompactEditMemberDialog*>()) != nullptr; }));
    EXPECT_EQ(dialog->field(QStringLiteral("phone"))->text(), QStringLiteral("38591234")) << "a number shows as text";
    dialog->field(QStringLiteral("name"))->setText(QStringLiteral("  Eva Novak "));
    dialog->field(QStringLiteral("email"))->setText(QString());
    dialog->save();
    ASSERT_TRUE(waitFor([&] { return dialog.isNull(); })) << "a success closes the dialog";
    const Map stored =
        runTask(db().collection("members").doc(member.toStdString()).get(firestore::Source::server)).data();
    EXPECT_EQ(recordText(stored, "name"), QStringLiteral("Eva Novak"));
    // A cleared email stays in the document as an empty text, while emailLower has to be gone
    // altogether, which is why that one is checked for a null pointer.
    EXPECT_EQ(recordText(stored, "email"), QString());
    EXPECT_EQ(stored.find("emailLower"), nullptr);
    EXPECT_EQ(recordText(stored, "phone"), QStringLiteral("38591234"));
}

// Covers the three contact buttons and the refresh button of the page. The addresses are collected
// by the callback given in open(), in the order of the clicks.
TEST_F(CompactMemberDetailsTest, ThePhoneRowCallsTextsAndChatsAndRefreshReloadsTheMember)
{
    const QString member = addOwnMember(Map{{"name", std::string("Pia Phone")},
                                            {"phone", std::string("+385 (91) 234-5678")},
                                            {"email", std::string("pia@example.com")}});
    open(member);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    click(QStringLiteral("member-info-call"));
    click(QStringLiteral("member-info-sms"));
    click(QStringLiteral("member-info-whatsapp"));
    // Blanks, brackets and the hyphen are dropped from the number. The call and text addresses
    // keep the leading plus, and the chat address has the digits alone.
    EXPECT_EQ(launched_,
              (QList<QUrl>{QUrl(QStringLiteral("tel:+385912345678")), QUrl(QStringLiteral("sms:+385912345678")),
                           QUrl(QStringLiteral("https://wa.me/385912345678"))}));

    // The document is changed behind the page's back, so the new email can appear just through the
    // reload that the click starts.
    runTask(db().collection("members")
                .doc(member.toStdString())
                .update(Map{{"email", std::string("pia.new@example.com")}}));
    click(QStringLiteral("member-details-refresh"));
    ASSERT_TRUE(waitFor([&] {
        return settled() &&
               shownText(QStringLiteral("member-info-value-email")) == QStringLiteral("pia.new@example.com");
    }));
}

TEST_F(CompactMemberDetailsTest, AMemberWhoseTemplateIdIsNoTextEditsWithoutFieldsAndSaysWhy)
{
    // The record is built in memory and passed straight to the dialog, since no stored member with
    // this id is needed. Its templateId is the number 42, from which no template can be looked up.
    MemberRecord record{
        {"id", std::string("m-odd")}, {"name", std::string("Tia Template")}, {"templateId", int64_t(42)}};
    const auto data = std::make_shared<const MemberData>(
        &db(), clients_, [this]() -> std::optional<AuthedHttp> { return user_->authedHttp(); });
    openCompactEditMemberDialog(navigator_, record, data, {});
    QPointer<CompactEditMemberDialog> dialog;
    ASSERT_TRUE(waitFor([&] { return (dialog = window_->findChild<CompactEditMemberDialog*>()) != nullptr; }));
    // The fields come from the template, so without one even the name field is missing.
    EXPECT_EQ(dialog->field(QStringLiteral("name")), nullptr);
    ASSERT_TRUE(waitFor([&] {
        // The message is shown as a toast outside the dialog, so the whole window is searched, and
        // its text is read from the accessible description.
        for (const MerovinToastView* toast : window_->findChildren<MerovinToastView*>()) {
            if (toast->accessibleDescription() == QStringLiteral("Error loading template: templateId is not a text")) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_FALSE(dialog.isNull()) << "the dialog stays open";
}

TEST_F(CompactMemberDetailsTest, RenewingOnAPlanWithVisitsResetsTheCountersAndReloadsTheCards)
{
    // Stores a plan for this owner and template and returns its id. A plan without a quantity
    // limits time alone; the duration is left at the model's default, which the dates below show
    // to be one month.
    const auto addPlan = [this](const QString& name, MembershipType type, std::optional<qint64> quantity) {
        MembershipPlan plan;
        plan.name = name;
        plan.type = type;
        plan.quantity = quantity;
        plan.userId = QStringLiteral("seed-owner");
        plan.templateId = templateId_;
        plan.createdMs = clock_.nowMs();
        return QString::fromStdString(runTask(db().collection("membership_plans").add(plan.toFirestore())).id());
    };
    const QString visits = addPlan(QStringLiteral("Ten visits"), MembershipType::timeWithQuantity, 10);
    const QString monthly = addPlan(QStringLiteral("Monthly"), MembershipType::timeOnly, std::nullopt);
    const QString member = addOwnMember(Map{{"name", std::string("Rita Renew")}});
    const QString pass = addPass(member, Map{{"membershipMaxArrivals", std::string("10")},
                                             {"membershipArrivals", std::string("9")},
                                             {"validUntil", std::string("2030-03-05")}});
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));

    page.runPassAction(CompactPassAction::renew, page.passes().front());
    QPointer<CompactRenewPassSheet> sheet;
    ASSERT_TRUE(waitFor([&] {
        sheet = window_->findChild<CompactRenewPassSheet*>();
        return sheet && !sheet->loadingPlans();
    }));
    EXPECT_EQ(sheet->plans().size(), 2u);
    sheet->choosePlan(monthly);
    // The pass is valid until 5 March 2030, so a renewal after expiry starts at the beginning of 6
    // March in the local zone, and one month later gives 6 April.
    sheet->chooseStart(QStringLiteral("afterExpiry"));
    EXPECT_EQ(sheet->effectiveStart(), LocalZone::current().startOfDay(QDate(2030, 3, 6)));
    ASSERT_TRUE(sheet->endDate().has_value());
    EXPECT_EQ(sheet->endDate()->date(), QDate(2030, 4, 6));
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("compact-renew-end-date")), nullptr);

    // Changing the plan in the open sheet must bring in the quantity field, because this plan
    // counts visits and the monthly one doesn't.
    sheet->choosePlan(visits);
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("compact-renew-quantity")), nullptr);
    sheet->renew();
    ASSERT_TRUE(waitFor([&] { return sheet.isNull(); })) << "a success closes the sheet";
    const Map stored = storedPass(pass);
    const Map& custom = stored.find("customFields")->asMap();
    // The pass started with 9 of 10 arrivals; the renewal sets the count back to 0 and takes the
    // maximum from the plan's quantity.
    EXPECT_EQ(recordText(custom, "membershipArrivals"), QStringLiteral("0"));
    EXPECT_EQ(recordText(custom, "membershipMaxArrivals"), QStringLiteral("10"));
    EXPECT_EQ(recordText(custom, "membershipType"), QStringLiteral("Ten visits"));
    ASSERT_TRUE(waitFor([&] {
        return settled() && page.passes().size() == 1 &&
               recordText(page.passes().front().find("customFields")->asMap(), "membershipArrivals") ==
                   QStringLiteral("0");
    })) << "the cards reload";
}

// Each choice updates the renewal sheet in place: the focused field stays focused and shows the choice, the body
// keeps its scroll, and the end date follows.
TEST_F(CompactMemberDetailsTest, RenewalChoicesKeepTheFocusAndTheScrollAndShowTheNewEndDate)
{
    // The plans differ in length, one month against three, so that changing from one to the other
    // has to move the end date.
    for (const QString& name : {QStringLiteral("Monthly"), QStringLiteral("Quarterly")}) {
        MembershipPlan plan;
        plan.name = name;
        plan.type = MembershipType::timeOnly;
        plan.duration = name == QStringLiteral("Monthly") ? 1 : 3;
        plan.userId = QStringLiteral("seed-owner");
        plan.templateId = templateId_;
        plan.createdMs = clock_.nowMs();
        runTask(db().collection("membership_plans").add(plan.toFirestore()));
    }
    const QString member = addOwnMember(Map{{"name", std::string("Rita Renew")}});
    addPass(member, Map{{"validUntil", std::string("2030-03-05")}});
    // The window is made low so the sheet's body can't fit. Without a scroll range the check that
    // the position is kept would prove nothing.
    window_->resize(420, 320);
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));
    page.runPassAction(CompactPassAction::renew, page.passes().front());
    QPointer<CompactRenewPassSheet> sheet;
    ASSERT_TRUE(waitFor([&] {
        sheet = window_->findChild<CompactRenewPassSheet*>();
        return sheet && !sheet->loadingPlans();
    }));
    ASSERT_EQ(sheet->plans().size(), 2u);
    // The ids are picked by name because the order in which the sheet lists the plans isn't relied
    // on.
    const QString monthly =
        sheet->plans()[0].name == QStringLiteral("Monthly") ? sheet->plans()[0].id : sheet->plans()[1].id;
    const QString quarterly = sheet->plans()[0].id == monthly ? sheet->plans()[1].id : sheet->plans()[0].id;
    sheet->choosePlan(monthly);
    // The custom date choice brings in the field for the start date, which the first entry of
    // choices works on.
    sheet->chooseStart(QStringLiteral("customDate"));
    drainEvents(3);
    sheet->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->window()));
    const auto shown = [&](const QString& name) { return sheet->findChild<QWidget*>(name); };
    // Returns an empty string when the end date is missing or hidden, so a date that vanishes also
    // counts as a change against the text before.
    const auto endText = [&] {
        auto* end = sheet->findChild<MerovinText*>(QStringLiteral("compact-renew-end-date"));
        return end != nullptr && end->isVisible() ? end->text() : QString();
    };
    auto* area = qobject_cast<QScrollArea*>(shown(QStringLiteral("compact-renew-plan"))->parentWidget());
    // The scroll area isn't necessarily the direct parent of the plan field, so the loop climbs
    // the parents until it meets one or runs out of them.
    for (QWidget* up = shown(QStringLiteral("compact-renew-plan")); area == nullptr && up != nullptr;
         up = up->parentWidget()) {
        area = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the body scrolls";

    // One step of the test: the field that has the focus, the call that makes the choice, and the
    // text the field must then show. An empty fieldText skips the text check.
    struct Choice {
        const char* field;
        std::function<void()> choose;
        QString fieldText;
    };
    const QDate picked(2030, 6, 10);
    // The order is needed: the custom start comes first while its field exists, and the change to
    // afterExpiry comes last because it takes that field away.
    const std::vector<Choice> choices{
        {"compact-renew-custom-start", [&] { sheet->chooseCustomStart(picked); }, merovinFormatDate(picked)},
        {"compact-renew-plan", [&] { sheet->choosePlan(quarterly); }, QString()},
        {"compact-renew-start", [&] { sheet->chooseStart(QStringLiteral("afterExpiry")); },
         QStringLiteral("After Current Expiry")},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.field);
        // Guards against a rebuild: if the sheet replaced the field with a new one, this pointer
        // would become null and the check after the choice would fail.
        QPointer<QWidget> field = shown(QString::fromLatin1(choice.field));
        ASSERT_TRUE(field && field->isVisible());
        auto* box = field->findChild<MerovinPickerBox*>();
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        drainEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Done after focusing, because setting the focus may itself scroll the body. The position
        // is then read back from the bar, as it is what the choice has to keep.
        bar->setValue(bar->maximum());
        const int scrolled = bar->value();
        const QString endBefore = endText();
        choice.choose();
        drainEvents(3);
        ASSERT_TRUE(field) << "the field is kept";
        EXPECT_EQ(QApplication::focusWidget(), box);
        // A choice that takes a field away leaves the body scrolled as far as it still goes.
        EXPECT_EQ(bar->value(), std::min(scrolled, bar->maximum()));
        if (!choice.fieldText.isEmpty()) {
            EXPECT_EQ(box->shownText(), choice.fieldText);
        }
        EXPECT_NE(endText(), endBefore);
    }
    // The last choices were the quarterly plan and the start after expiry: 5 March is the last
    // valid day, 6 March the start, and three months later is 6 June 2030. The custom start of 10
    // June no longer counts.
    EXPECT_EQ(sheet->endDate()->date(), QDate(2030, 6, 6));
}

TEST_F(CompactMemberDetailsTest, TheStampItemOpensTheCompactSheetThatSetsTheSandboxPass)
{
    // Has to come before open(), which hands the page the loyalty callback just when this is set.
    compactLoyalty_ = true;
    const QString member = addOwnMember(Map{{"name", std::string("Sven Stamp")}});
    const QString pass = addPass(member, Map{{"membershipMaxArrivals", std::string("-")}},
                                 Map{{"stampCollection", Map{{"totalCollected", 3}}}});
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.passes().size() == 1; }));

    page.runPassAction(CompactPassAction::updateStamps, page.passes().front());
    QPointer<LoyaltyStampSheet> sheet;
    ASSERT_TRUE(waitFor([&] { return (sheet = window_->findChild<LoyaltyStampSheet*>()) != nullptr; }));
    EXPECT_EQ(sheet->collected(), 3);
    // Tiles count from 0, so tile 5 is the sixth stamp. Tapping changes the number shown on the
    // sheet, and the pass itself is written by apply().
    sheet->tapTile(5);
    EXPECT_EQ(sheet->shown(), 6);
    sheet->apply(6);
    ASSERT_TRUE(waitFor([&] { return sheet.isNull(); })) << "a success closes the sheet";
    const Map stored = storedPass(pass);
    EXPECT_EQ(stored.find("stampCollection")->asMap().find("totalCollected")->asNumber(), 6);
    ASSERT_TRUE(waitFor([&] {
        return settled() && shownText(QStringLiteral("pass-card-title-") + pass) == QStringLiteral("6 / 10 Stamps");
    })) << "the cards reload";
}

TEST_F(CompactMemberDetailsTest, DeletingTheMemberClosesThePageWithTrue)
{
    const QString member = addOwnMember(Map{{"name", std::string("Dora Delete")}});
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled(); }));
    // The spy is connected before the deletion starts, so the signal can't be missed.
    QSignalSpy closed(&page, &MobileMemberDetailsScreen::closeRequested);

    page.deleteMember();
    click(QStringLiteral("member-delete-confirm"));
    ASSERT_TRUE(waitFor([&] { return closed.count() == 1; }));
    // Reads the first argument of the first signal: true tells whoever opened the page that the
    // member is gone.
    EXPECT_EQ(closed.front().front().toBool(), true);
    // Just the root page is left, so the navigator has taken the details page away in answer to
    // the signal.
    EXPECT_EQ(navigator_->depth(), 1);
    EXPECT_FALSE(runTask(db().collection("members").doc(member.toStdString()).get(firestore::Source::server)).exists());
}

TEST_F(CompactMemberDetailsTest, AFurtherPageAskedForTwiceShowsEachEventOnce)
{
    const QString member = addOwnMember(Map{{"name", std::string("Pia Pages")}});
    const qint64 now = clock_.nowMs();
    for (int i = 0; i < 12; ++i) {
        // The events lie one minute apart, from one to twelve minutes ago, which gives them a
        // clear order. Twelve is two more than the ten of the first page.
        addEvent(member, "scan", now - 60'000LL * (i + 1));
    }
    MobileMemberDetailsScreen& page = open(member);
    ASSERT_TRUE(waitFor([&] { return settled() && page.activity().size() == 10; }));

    page.loadMoreActivity();
    // The second call comes before the first has been answered. If both fetched the same page, the
    // two remaining events would be added twice and the list would have 14 entries.
    page.loadMoreActivity();
    // Waits for at least 12, not exactly 12, so a list that jumps to 14 ends the wait and is
    // caught by the exact check below. The extra events give a late second answer time to arrive.
    ASSERT_TRUE(waitFor([&] { return page.activity().size() >= 12; }));
    drainEvents(20);
    QSet<QString> ids;
    for (const ScanEvent& event : page.activity()) {
        ids.insert(event.id);
    }
    EXPECT_EQ(page.activity().size(), 12u);
    EXPECT_EQ(ids.size(), 12);
}

TEST_F(CompactMemberDetailsTest, AnotherAccountsMemberShowsAsNotFound)
{
    // The staff login's own account holds a member the owner may not read.
    runTask(AuthService::signInWithPassword(clients_, QStringLiteral("member@seed.merovin.test"),
                                            QStringLiteral("member-pass-1")));
    const QString foreign =
        QString::fromStdString(runTask(db().collection("members").add(Map{{"userId", std::string("seed-member")},
                                                                          {"name", std::string("Not Yours")}}))
                                   .id());
    signIn(*user_, "owner@seed.merovin.test", "owner-pass-1");
    MobileMemberDetailsScreen& page = open(foreign);
    // settled() can't be used here, as it requires the ready phase, which this page must not
    // reach. Leaving the loading phase is the end of the attempt, whatever its result.
    ASSERT_TRUE(waitFor([&] { return page.phase() != MobileMemberDetailsScreen::Phase::loading; }));
    EXPECT_EQ(page.phase(), MobileMemberDetailsScreen::Phase::notFound);
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("member-details-not-found")), nullptr);
}

} // namespace
} // namespace merovin::test
