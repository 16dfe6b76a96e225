/*
 * Drives the compact member page through its main states in one window and saves a picture of
 * each: the page, the QR view, the create sheet, the edit dialog and the renew sheet. The
 * assertions check only that each state is reached; nothing compares the pictures. The steps share
 * one page and window, so each overlay is removed before the next is opened. The environment
 * variable gates both the suite start and each test.
 */
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/members/compact/compact_create_pass_sheet.h"
#include "app/screens/members/compact/compact_edit_member_dialog.h"
#include "app/screens/members/compact/compact_renew_pass_sheet.h"
#include "app/screens/members/compact/mobile_member_details_screen.h"
#include "app/screens/members/compact/pass_form_section.h"
#include "app/screens/members/compact/pass_qr_view.h"
#include "tests/support/account_sandbox.h"

#include <QVBoxLayout>

namespace merovin::test {
namespace {

// Pictures of the compact member page on the demo business, signed in as the demo owner, at a phone
// width. Set MEROVIN_SHOT_DIR to take them (under Xvfb for the real fonts); skipped otherwise.
class CompactMemberShots : public AccountSandbox {
protected:
    static void SetUpTestSuite()
    {
        if (!qEnvironmentVariableIsEmpty("MEROVIN_SHOT_DIR")) {
            startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json"));
        }
    }
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("MEROVIN_SHOT_DIR")) {
            GTEST_SKIP() << "MEROVIN_SHOT_DIR is not set";
        }
        // Runs after the skip check because the suite starts the sandbox only when the variable is
        // set. GTEST_SKIP returns from SetUp, so the base setup is not reached without it.
        AccountSandbox::SetUp();
    }

    void save(QWidget& window, const QString& file)
    {
        // Lets queued layout and paint events run first, so the grab shows the current state. The
        // folder must exist already, since saving does not create it; the suffix of the file name
        // picks the image format.
        drainEvents(5);
        window.grab().save(qEnvironmentVariable("MEROVIN_SHOT_DIR") + QLatin1Char('/') + file);
    }
};

TEST_F(CompactMemberShots, PageWithAMembershipAndALoyaltyCardAndItsQrView)
{
    UserDataProvider user(clients_);
    signIn(user, "owner@demo.merovin.test", "demo-owner-pass");
    GlobalTemplateProvider selection;
    MemberDetailsServices services;
    services.members.user = &user;
    services.members.selection = &selection;
    services.members.clients = clients_;
    services.members.preferences = preferences_;
    // The callback holds a reference to user, so user has to outlive the member data. Declaring it
    // first ensures that.
    services.members.data =
        std::make_shared<const MemberData>(&clients_->firestore(), clients_, [&user] { return user.authedHttp(); });

    // Declared after the providers, so it is destroyed before them, along with the navigator that
    // its layout makes a child.
    QWidget window;
    applyMerovinTheme(&window, merovinKitTheme());
    window.resize(412, 915);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(QMargins());
    auto* navigator = new DesktopInnerNavigator([] { return new QWidget; });
    layout->addWidget(navigator);
    window.show();
    auto* page = new MobileMemberDetailsScreen(
        new MemberPageHolder(QStringLiteral("demo-member-petra"), services.members.data, services.members.user),
        services);
    navigator->push(page);
    // Both passes and the template must be loaded, or the picture would show a loading state.
    ASSERT_TRUE(waitFor([&] {
        return page->phase() == MobileMemberDetailsScreen::Phase::ready && !page->passesLoading() &&
               !page->templateLoading() && page->passes().size() == 2;
    }));
    QTest::qWait(300);
    save(window, QStringLiteral("compact_member_page.png"));

    page->showPassQr(page->passes().front());
    ASSERT_TRUE(waitFor([&] { return window.findChild<PassQrView*>() != nullptr; }));
    save(window, QStringLiteral("compact_member_qr.png"));
    // Deleting the view directly takes it out of the window at once, so it cannot cover the later
    // pictures.
    delete window.findChild<PassQrView*>();

    page->addPass();
    // Looked up again on each poll, because the sheet may not exist yet and its form may still be
    // null while plans load.
    CompactCreatePassSheet* create = nullptr;
    ASSERT_TRUE(waitFor([&] {
        create = window.findChild<CompactCreatePassSheet*>();
        return create && !create->loadingPlans() && create->form();
    }));
    create->form()->tapStamp(2);
    QTest::qWait(300);
    save(window, QStringLiteral("compact_create_pass_sheet.png"));
    closeMerovinSheet(create);
    ASSERT_TRUE(waitFor([&] { return window.findChild<CompactCreatePassSheet*>() == nullptr; }));

    page->editMember();
    ASSERT_TRUE(waitFor([&] { return window.findChild<CompactEditMemberDialog*>() != nullptr; }));
    QTest::qWait(300);
    save(window, QStringLiteral("compact_edit_member.png"));
    closeMerovinSheet(window.findChild<CompactEditMemberDialog*>());
    ASSERT_TRUE(waitFor([&] { return window.findChild<CompactEditMemberDialog*>() == nullptr; }));

    page->runPassAction(CompactPassAction::renew, page->passes().back());
    CompactRenewPassSheet* renew = nullptr;
    ASSERT_TRUE(waitFor([&] {
        renew = window.findChild<CompactRenewPassSheet*>();
        return renew && !renew->loadingPlans();
    }));
    // Picks the first time-only plan. If there is none, the sheet keeps the choice it opened with.
    for (const MembershipPlan& plan : renew->plans()) {
        if (plan.type == MembershipType::timeOnly) {
            renew->choosePlan(plan.id);
            break;
        }
    }
    renew->chooseStart(QStringLiteral("afterExpiry"));
    QTest::qWait(300);
    save(window, QStringLiteral("compact_renew_sheet.png"));
}

} // namespace
} // namespace merovin::test
