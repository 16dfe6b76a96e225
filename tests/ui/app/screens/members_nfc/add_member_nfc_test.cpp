#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/dialogs/add_member_dialog.h"
#include "app/screens/reader/tag_emulation_dialog.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/reader_screen_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

namespace merovin::test {
namespace {

// A reader that hands passes over, and the seeded owner of the sandbox adding a member.
class AddMemberNfcTest : public ReaderScreenFixture {
protected:
    // Set in the constructor, which gtest runs before SetUp(), so the flag already stands when the
    // base fixture sets itself up.
    AddMemberNfcTest() { preferencesAsProcessStore_ = true; }

    // Runs once for the suite. A failed start is recorded here but leaves sandbox_ non-null, which
    // is why SetUp() also asks isRunning().
    static void SetUpTestSuite()
    {
        sandbox_ = new SandboxProcess();
        SandboxProcessOptions options;
        options.seedFile = QStringLiteral("tests/support/account_seed.json");
        if (!sandbox_->start(options)) {
            ADD_FAILURE() << "the sandbox did not start: " << sandbox_->errorString().toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }

    void SetUp() override
    {
        ReaderScreenFixture::SetUp();
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        FirebaseOptions options;
        options.projectId = QStringLiteral("merovin-sandbox");
        options.apiKey = sandbox_->apiKey();
        options.backendUrl = sandbox_->serviceUrl(BackendService::auth);
        runTask(FirebaseApp::instance().initialize(options, nullptr));
        // Reads the current settings and changes only the base URL, so the other values stay as
        // they were. This happens before the clients are built from the app.
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        FirebaseApp::instance().setFirestoreSettings(settings);
        clients_ = std::make_shared<CloudClients>(FirebaseApp::instance());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        // The web app and pass addresses share the backend's, so calls to any of the three reach
        // the local process.
        endpoints.webAppUrl = endpoints.backendUrl;
        endpoints.passApiUrl = endpoints.backendUrl;
        AuthEndpoints::setForTesting(endpoints);
        user_ = std::make_unique<UserDataProvider>(clients_);
        runTask(AuthService::signInWithPassword(clients_, QStringLiteral("owner@seed.merovin.test"),
                                                QStringLiteral("owner-pass-1")));
        // Signing in and loading the profile finish at different moments; the provider must be
        // settled and hold a user id before a screen may use it.
        ASSERT_TRUE(pumpUntil([&] { return user_->isSettled() && user_->effectiveUserId(); }));
        // The same map goes to the backend and to the selection below, so the dialog and the
        // server agree on the template's owner and enrolment form.
        templateRecord_ = firestore::Map{
            {"id", std::string("tpl-nfc")},
            {"userId", std::string("seed-owner")},
            {"name", std::string("Gym")},
            {"enrollForm", std::string(R"({"fields":[{"id":"name","type":"name","fieldValue":"holderName"}]})")}};
        runTask(clients_->firestore().collection("templates").doc("tpl-nfc").set(templateRecord_));
        selection_.selectTemplate(QStringLiteral("tpl-nfc"), templateRecord_);
    }
    void TearDown() override
    {
        // The window goes first because its dialog was given raw pointers to user_ and selection_.
        // Events are drained after the sign-out and before the clients go, so work still queued
        // runs while they exist.
        window_.reset();
        user_.reset();
        // SetUp() can stop at its first assertion, before the app is initialised, and TearDown()
        // still runs then.
        if (FirebaseApp::instance().isInitialized()) {
            FirebaseApp::instance().auth().signOut();
        }
        drainEvents();
        clients_.reset();
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        ReaderScreenFixture::TearDown();
    }

    inline static SandboxProcess* sandbox_ = nullptr;
    std::shared_ptr<CloudClients> clients_;
    std::unique_ptr<UserDataProvider> user_;
    GlobalTemplateProvider selection_;
    firestore::Map templateRecord_;
};

TEST_F(AddMemberNfcTest, ADigitalPassSharedByNfcIsHandedToThePhoneByTheReader)
{
    // The scenario must be written before the reader tool is started. It announces emulation
    // support, which the dialog needs to offer the NFC share, and its status reply says the tag
    // has not been read yet.
    writeScenario(R"({"idleReadMs": 100, "readerInfo": {"firmware": "1.08", "supportsEmulation": true},
        "commands": {"get_emulation_status": [{"reply": {"status": "ok", "wasRead": false}}]}})");
    startAndConnect();
    MembersScreenServices services;
    services.user = user_.get();
    services.selection = &selection_;
    services.reader = holder_.get();
    services.clients = clients_;
    // The HTTP client is asked of user_ at the time of the call, not stored when the services are
    // put together.
    services.data =
        std::make_shared<const MemberData>(&clients_->firestore(), clients_, [this] { return user_->authedHttp(); });
    services.preferences = preferences_;
    int added = 0;
    auto* dialog = show(new AddMemberDialog(services, scope_, [&] { ++added; }));
    ASSERT_TRUE(dialog->readerCanEmulate()) << "the stand-in reader emulates tags";
    // The form is filled in asynchronously, so the share option and the name field are awaited
    // before either is used.
    ASSERT_TRUE(pumpUntil([&] {
        return dialog->findChild<QWidget*>(QStringLiteral("add-member-share-nfc")) &&
               dialog->findChild<MerovinTextField*>(QStringLiteral("add-member-name"));
    }));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("add-member-language")), nullptr)
        << "sharing by NFC alone asks no message language";
    dialog->findChild<MerovinTextField*>(QStringLiteral("add-member-name"))
        ->controller()
        ->setText(QStringLiteral("Nina Nfc"));
    dialog->save();
    ASSERT_TRUE(pumpUntil([&] { return window_->findChild<TagEmulationDialog*>() != nullptr; }))
        << mainLog().toStdString();
    EXPECT_EQ(added, 1);
    TagEmulationDialog* emulation = window_->findChild<TagEmulationDialog*>();
    // The dialog appears before the reader is ready; finishing is tried only once emulation runs
    // and its initialisation is over.
    ASSERT_TRUE(pumpUntil([&] { return emulation->emulating() && !emulation->initializing(); }))
        << toolLog().toStdString();
    EXPECT_TRUE(toolLog().contains(QStringLiteral("write_emulation_url -> ok")));
    // Finishing must also release the reader: the log has to show the exit command answered, not
    // just the dialog ending.
    emulation->finish();
    ASSERT_TRUE(pumpUntil([&] { return toolLog().contains(QStringLiteral("exit_emulation -> ok")); }));
}

} // namespace
} // namespace merovin::test
