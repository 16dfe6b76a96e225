/*
 * Runs a scan through the program's own reader path: a separate kestrune_cli process is told to
 * present a card, the bridge passes the read on, and the answer ends in a presenter that records
 * it instead of showing a dialog. Environment variables tie the processes together through a
 * control socket in a temporary folder. The tests must wait for the reader to connect before they
 * tap, and then compare the recorded answers with the scan events in Firestore. The last test uses
 * the same connection to reach the reader's settings from the sidebar.
 */
#include "demo_root_fixture.h"

#include "app/main/scan_answer_presenter.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "tests/support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace merovin::test {
namespace {

// Keeps a copy of each answer in order of arrival, so the size of shown tells how many scans were
// answered.
class RecordingPresenter final : public ScanAnswerPresenter {
public:
    void present(QWidget*, const ScanAnswer& answer) override { shown.push_back(answer); }
    std::vector<ScanAnswer> shown;
};

// The demo owner signed in with a default template, the program's card reader holder over the real
// stand-in (the demo reader scenario, its own control socket and logs), and a presenter that records.
class ScanEndToEnd : public DemoRootFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // The variables are set before the bridge is built and the base SetUp runs, so a process
        // started afterwards with the inherited environment sees them.
        qputenv("KESTRUNE_SCENARIO",
                (sourceDirectory() + QStringLiteral("/tools/reader/scenarios/demo_reader.json")).toUtf8());
        qputenv("KESTRUNE_CONTROL_SOCKET", controlSocket().toUtf8());
        qputenv("KESTRUNE_CLI_LOG", folder_.filePath(QStringLiteral("kestrune_cli.log")).toUtf8());
        KestruneCliEnvironment environment;
        environment.applicationFolder = binDirectory();
        environment.developmentPaths = false;
        // The path is copied into the callback, so the callback does not depend on the fixture
        // when it is called.
        const QString logFolder = folder_.path();
        environment.log.folder = [logFolder] { return logFolder; };
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
        // A raw pointer is registered here while bridge_ keeps ownership, so TearDown must clear
        // it before the bridge is destroyed.
        ACSVasService::setBridge(bridge_.get());
        readerFactory_ = {};
        DemoRootFixture::SetUp();
        context_->scanAnswerPresenter = presenter_;
        chooseDemoMembershipTemplate();
    }

    void TearDown() override
    {
        // The root goes down first, while the bridge it reads from still exists. The bridge is
        // then disposed, unregistered and destroyed, in that order.
        DemoRootFixture::TearDown();
        if (bridge_) {
            bool done = false;
            // The bridge and the flag are passed as parameters and not captured, because a
            // coroutine copies its parameters into its own frame, while captures stay in the
            // lambda object.
            auto finish = [](KestruneCliBridge* bridge, bool* flag) -> QCoro::Task<> {
                co_await bridge->dispose();
                *flag = true;
            };
            finish(bridge_.get(), &done);
            waitFor([&] { return done; }, 5000);
        }
        ACSVasService::setBridge(nullptr);
        bridge_.reset();
        // The environment belongs to the whole test process, so leftovers would reach the tests
        // that run after this one.
        for (const char* name : {"KESTRUNE_SCENARIO", "KESTRUNE_CONTROL_SOCKET", "KESTRUNE_CLI_LOG"}) {
            qunsetenv(name);
        }
    }

    QString controlSocket() const { return folder_.filePath(QStringLiteral("control.sock")); }

    // Presents a wallet read through the stand-in's own tap command.
    bool tap(const QString& value)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KESTRUNE_CONTROL_SOCKET"), controlSocket());
        tool.setProcessEnvironment(environment);
        tool.start(binDirectory() + QStringLiteral("/kestrune_cli"), {QStringLiteral("--tap"), value});
        // waitFor keeps this process's events running while the tool works; a blocking wait would
        // also stop the bridge, which lives in the same process. After five seconds the tool is
        // killed and the tap counts as failed.
        if (!waitFor([&] { return tool.state() == QProcess::NotRunning; }, 5000)) {
            tool.kill();
            tool.waitForFinished(1000);
            return false;
        }
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    size_t scanEventCount()
    {
        return runTask(FirebaseApp::instance()
                           .firestore()
                           .collection("scan_events")
                           .where("userId", "==", std::string("demo-owner"))
                           .get(firestore::Source::server))
            .docs.size();
    }

    QTemporaryDir folder_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    std::shared_ptr<RecordingPresenter> presenter_ = std::make_shared<RecordingPresenter>();
};

TEST_F(ScanEndToEnd, ATapOfAValidPassIsAnsweredWithTheMemberAndRecordedAndAnUnknownOneIsNot)
{
    start();
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/members")) << context_->router->location().toStdString();
    ASSERT_TRUE(waitFor([&] { return root_->mainShell() && root_->mainShell()->frame(); }));
    ASSERT_TRUE(waitFor([&] { return context_->reader() && context_->reader()->isConnected(); }))
        << "the reader holder connects to the stand-in's reader";
    const size_t before = scanEventCount();

    ASSERT_TRUE(tap(QStringLiteral("04A1B2C300000C")));
    ASSERT_TRUE(waitFor([&] { return presenter_->shown.size() == 1; }));
    // A reference into the vector, which may move when the next answer is added, so it is used up
    // before the second tap.
    const ScanAnswer& valid = presenter_->shown[0];
    EXPECT_TRUE(valid.result.isValid) << valid.result.message.value_or(QString()).toStdString();
    EXPECT_EQ(valid.result.passId, QStringLiteral("demo-pass-12"));
    EXPECT_EQ(valid.memberName, QStringLiteral("Filip Vuković"));
    EXPECT_EQ(scanResultText(valid), QStringLiteral("Filip Vuković · Pass Valid"));
    // The event is not expected to be stored yet when the answer is presented, so it has its own
    // wait.
    ASSERT_TRUE(waitFor([&] { return scanEventCount() == before + 1; }, 5000)) << "one scan event is written";

    ASSERT_TRUE(tap(QStringLiteral("04A1B2C3FFFFFF")));
    ASSERT_TRUE(waitFor([&] { return presenter_->shown.size() == 2; }));
    EXPECT_FALSE(presenter_->shown[1].result.isValid);
    EXPECT_EQ(presenter_->shown[1].result.rejectionReason, PassRejectionReason::passNotFound);
    // An absence cannot be waited for, so events are drained for a while to let an unwanted write
    // appear before counting.
    drainEvents(20);
    EXPECT_EQ(scanEventCount(), before + 1) << "an unknown pass writes no scan event";

    // Signed out, the reader stops handing reads to a page.
    FirebaseApp::instance().auth().signOut();
    ASSERT_TRUE(waitForLocation("/login"));
    // The result of the tap is ignored, as what matters is that no third answer is recorded.
    tap(QStringLiteral("04A1B2C300000C"));
    drainEvents(20);
    EXPECT_EQ(presenter_->shown.size(), 2u);
}

} // namespace
} // namespace merovin::test

namespace merovin::test {
namespace {

TEST_F(ScanEndToEnd, TheSidebarShowsTheConnectedReaderAndOpensItsSettings)
{
    start();
    signInAsOwner();
    ASSERT_TRUE(waitForLocation("/members"));
    ASSERT_TRUE(waitFor([&] { return context_->reader() && context_->reader()->isConnected(); }));
    QWidget* tile = nullptr;
    ASSERT_TRUE(waitFor([&] {
        tile = top_->findChild<QWidget*>(QStringLiteral("side-nav-reader"));
        return tile != nullptr && tile->isVisible();
    }));
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(waitForLocation("/settings/card-reader"));
    QWidget* row = nullptr;
    ASSERT_TRUE(waitFor([&] {
        row = top_->findChild<QWidget*>(QStringLiteral("card-reader-pass-order"));
        return row != nullptr && row->isVisible();
    }));
    drainEvents(5);
    const QString folder = binDirectory() + QStringLiteral("/reader_png");
    QDir().mkpath(folder);
    top_->grab().save(folder + QStringLiteral("/shell_card_reader_settings.png"));
    // Found again: the page is rebuilt when what it shows changes.
    row = top_->findChild<QWidget*>(QStringLiteral("card-reader-pass-order"));
    ASSERT_NE(row, nullptr);
    // The click is aimed 20 pixels from the left edge at half height; without a point, mouseClick
    // would hit the centre of the row.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    ASSERT_TRUE(waitForLocation("/settings/reader-pass-type-priority"));
    ASSERT_TRUE(waitFor([&] { return top_->findChild<QWidget*>("reader-pass-type-priority-screen") != nullptr; }));
    drainEvents(5);
    top_->grab().save(folder + QStringLiteral("/shell_reader_pass_order.png"));
}

} // namespace
} // namespace merovin::test
