/*
 * Runs the template, file and sign-up form services against a sandbox API and compares their
 * answers with what the document store then holds. Calls go out through AuthedHttp with an
 * account's token, and templates are read back through that account's own Firestore client. A test
 * works as the owner and uses a second account to show that strangers are refused and change
 * nothing. Endpoints and preferences are process-wide, so the fixture resets both after each test.
 */
#include "app/config/auth_endpoints.h"
#include "app/l10n/app_localizations.h"
#include "app/models/enroll_form_codec.h"
#include "app/models/enroll_form_json.h"
#include "app/models/template_api_error.h"
#include "app/models/template_wizard_rules.h"
#include "app/providers/account_source.h"
#include "app/providers/default_template_gate.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/services/auth/authed_http.h"
#include "app/services/templates/default_template_service.h"
#include "app/services/templates/template_files_service.h"
#include "app/services/templates/template_publication.h"
#include "app/services/templates/template_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::test;

namespace {

// Bundles one login with its database client. `auth` comes before `db`, so the client is destroyed
// before the login whose token provider it uses.
struct Account {
    std::unique_ptr<auth::FirebaseAuth> auth;
    std::unique_ptr<firestore::Firestore> db;
    QString uid;

    // Captures the FirebaseAuth pointer and not `this`, because makeAccount() returns the struct
    // by value and only the pointed-to login keeps its address. The result must not be used after
    // the Account is gone. Without an account argument the call acts as the login itself.
    AuthedHttp api() const
    {
        auth::FirebaseAuth* signedIn = auth.get();
        return AuthedHttp::collaborator(std::nullopt, [signedIn]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await signedIn->getIdToken());
        });
    }
    // Reads from the server, since the write under test was made by the API and not by this
    // client.
    firestore::Map templateDoc(const QString& id) const
    {
        return runTask(db->collection("templates").doc(id.toStdString()).get(firestore::Source::server)).data();
    }
};

// A red square on a flat white ground.
QByteArray logoPng()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The painter is a temporary, so painting ends with this statement, before the image is saved.
    // The mark keeps a margin of 10 pixels at the sides and 5 above and below.
    QPainter(&image).fillRect(10, 5, 20, 10, QColor(214, 50, 45));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives an equal draft on each call, so the retry test can publish "the same" card twice without
// sharing an object.
TemplateDraft cafeDraft()
{
    TemplateDraft draft;
    draft.name = "Bean card";
    draft.issuerName = "Bean There";
    draft.links = addWizardLink({}, "bean.example");
    return draft;
}

class TemplateApiOnSandbox : public SandboxSuite {
protected:
    void SetUp() override
    {
        // Starts from a copy of the current endpoints, so only the backend address changes.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        owner_ = makeAccount();
        other_ = makeAccount();
    }
    // Only the restart test installs a preferences store, but clearing it here also covers a test
    // that leaves early through a failed ASSERT.
    void TearDown() override
    {
        PreferencesStore::setInstance(nullptr);
        AuthEndpoints::resetForTesting();
    }

    Account makeAccount()
    {
        Account account;
        account.auth = newLogin(&account.uid);
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        // At 100 seconds between polls, background polling stays out of these short tests, which
        // read explicitly.
        settings.pollIntervalMs = 100000;
        settings.requestTimeoutMs = 5000;
        account.db = std::make_unique<firestore::Firestore>(settings, account.auth->idTokenProvider());
        return account;
    }

    Account owner_;
    Account other_;
    TemplateService templates_;
    TemplateFilesService files_;
};

// Returns 0 when the call goes through, so an unexpected success shows up as 0 against 404.
// Exceptions of other types are not caught and fail the test.
int statusOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const TemplateApiException& error) {
        return error.statusCode();
    }
    return 0;
}

} // namespace

TEST_F(TemplateApiOnSandbox, CreatesAndPatchesATemplateInTheCallersAccountOnly)
{
    const TemplateDraft draft = cafeDraft();
    Json createBody = draft.buildCreateBody();
    // The body claims another account and another status. The server must ignore both: the owner
    // comes from the token and a new template is "active".
    createBody["userId"] = other_.uid.toStdString();
    createBody["status"] = "draft";
    const QString id = runTask(templates_.createTemplate(createBody, owner_.api()));
    firestore::Map stored = owner_.templateDoc(id);
    EXPECT_EQ(templateText(stored, "userId"), owner_.uid);
    EXPECT_EQ(templateText(stored, "status"), QString("active"));
    EXPECT_EQ(templateText(stored, "name"), QString("Bean card"));
    ASSERT_NE(stored.find("created"), nullptr);
    EXPECT_TRUE(stored.find("created")->isInteger());

    runTask(templates_.patchDesign(id, draft.buildPatchBody(R"({"title":"Join"})"), owner_.api()));
    stored = owner_.templateDoc(id);
    // The expected design is computed locally from the same draft, which ties the app's own record
    // of a new template to what the API really stores.
    EXPECT_EQ(templatePassDesign(stored), templatePassDesign(createdTemplateRecord(draft, id, owner_.uid)));

    const TemplateDraft renamed = draft.copyWith({.backgroundColor = QString("#0277bd")});
    // A valid login asking for someone else's template gets the same 404 as an id that does not
    // exist, so the answer does not give away that the template is there.
    EXPECT_EQ(statusOf([&] { runTask(templates_.patchDesign(id, renamed.buildPatchBody("{}"), other_.api())); }), 404);
    EXPECT_EQ(statusOf([&] { runTask(templates_.patchDesign("missing", renamed.buildPatchBody("{}"), owner_.api())); }),
              404);
    // The refused patches carried a new background colour. An unchanged design proves that neither
    // was applied before the refusal.
    EXPECT_EQ(templatePassDesign(owner_.templateDoc(id)), templatePassDesign(stored));
}

// Publishing takes two writes, a create and a design patch. If the second fails, trying again must
// finish the first template and not leave a duplicate.
TEST_F(TemplateApiOnSandbox, ARetryAfterAFailedPatchReusesTheCreatedTemplate)
{
    int calls = 0;
    auth::FirebaseAuth* signedIn = owner_.auth.get();
    // The token runs out after the create: the design write fails before it is sent.
    const AuthedHttp failing =
        AuthedHttp::collaborator(std::nullopt, [&calls, signedIn]() -> QCoro::Task<std::optional<QString>> {
            // The counter gives a token on the first request only: call 0 serves the create, call
            // 1 returns nothing and stops the patch.
            if (calls++ > 0) {
                co_return std::nullopt;
            }
            co_return QString::fromStdString(co_await signedIn->getIdToken());
        });
    TemplatePublication publication;
    EXPECT_THROW(runTask(publication.publish(cafeDraft(), "{}", owner_.uid, failing)), AuthedHttpStateError);
    // The id has to survive the exception, as it is what tells the next publish() to skip the
    // create.
    ASSERT_TRUE(publication.createdId());
    const QString first = *publication.createdId();

    // The same TemplatePublication is used on purpose; a new one would know no id and create a
    // second template.
    const TemplateRecord record = runTask(publication.publish(cafeDraft(), "{}", owner_.uid, owner_.api()));
    EXPECT_EQ(templateText(record, "id"), first);
    const auto all = runTask(owner_.db->collection("templates")
                                 .where("userId", "==", owner_.uid.toStdString())
                                 .get(firestore::Source::server));
    EXPECT_EQ(all.docs.size(), 1u);
    // The design written by the second attempt is there, so the retry did more than return the old
    // id.
    EXPECT_TRUE(templatePassDesign(owner_.templateDoc(first)).contains("linkRows"));
}

TEST_F(TemplateApiOnSandbox, UploadsImagesAndFormsLogosOfOwnFilesOnly)
{
    // The ".bin" name does not stop the upload, while plain text is refused further down. The
    // purpose "template_logo" is what brings the logo details: the banner below, sent without one,
    // has none.
    const TemplateFile logo =
        runTask(files_.uploadImage(owner_.api(), logoPng(), "logo.bin", QString("template_logo")));
    ASSERT_TRUE(logo.logo);
    ASSERT_TRUE(logo.url);
    EXPECT_EQ(logo.logo->status, "clean");
    EXPECT_EQ(logo.logo->original.id, logo.id);
    ASSERT_TRUE(logo.logo->transparent);
    ASSERT_TRUE(logo.logo->ink);
    EXPECT_TRUE(logo.logo->ink->monochrome);
    EXPECT_EQ(logo.logo->ink->lumHist.size(), 32u);

    const TemplateFile fetched = runTask(files_.getFile(logo.id, owner_.api()));
    EXPECT_EQ(fetched.logo, logo.logo);
    const TemplateFile cut = runTask(files_.logoForm(logo.id, owner_.api(), std::nullopt, "transparent"));
    // The transparent form was already made at upload, so asking for it returns that file's id and
    // makes no new one.
    EXPECT_EQ(cut.id, logo.logo->transparent->id);
    EXPECT_EQ(cut.logo->role, "transparent");
    // A one-colour form depends on the colour asked for, so it comes back as a file of its own
    // that records that colour.
    const TemplateFile inked = runTask(files_.logoForm(logo.id, owner_.api(), QString("#000000"), "onecolor"));
    EXPECT_NE(inked.id, logo.id);
    EXPECT_EQ(inked.logo->role, "onecolor");
    EXPECT_EQ(inked.logo->color, QString("#000000"));

    const TemplateFile banner = runTask(files_.uploadImage(owner_.api(), logoPng(), "banner.png", std::nullopt));
    EXPECT_FALSE(banner.logo);

    EXPECT_EQ(statusOf([&] { runTask(files_.getFile(logo.id, other_.api())); }), 404);
    // The ban covers derived forms as well as the file itself; otherwise a stranger could obtain
    // the logo by asking for a variant.
    EXPECT_EQ(statusOf([&] { runTask(files_.logoForm(logo.id, other_.api(), std::nullopt, "transparent")); }), 404);
    EXPECT_EQ(statusOf([&] { runTask(files_.uploadImage(owner_.api(), "plain text", "notes.txt", std::nullopt)); }),
              400);

    const auto texts = lookupAppLocalizations(AppLocale("en"));
    try {
        // Six mebibytes of filler go over the size limit. The 413 must reach the user as the
        // general upload message with the reason added.
        runTask(files_.uploadImage(owner_.api(), QByteArray(6 * 1024 * 1024, 'x'), "huge.png", std::nullopt));
        ADD_FAILURE() << "a file over the limit was stored";
    } catch (const TemplateApiException& error) {
        EXPECT_EQ(error.statusCode(), 413);
        EXPECT_EQ(templateUploadFailureMessage(*texts, error), texts->designUploadFailed() + " (Too large)");
    }
}

// The sign-up form is stored as one object inside the template, so an edit has to keep the keys it
// does not touch and remove those that were cleared.
TEST_F(TemplateApiOnSandbox, TheHubsSignUpFormMergesIntoTheStoredOneKeyByKey)
{
    const TemplateDraft draft = cafeDraft();
    const QString id = runTask(templates_.createTemplate(draft.buildCreateBody(), owner_.api()));
    EnrollConfig config = EnrollConfig::defaults();
    config.programUrl = "https://bean.example/club";
    const EnrollPreset brand = fixedEnrollPresets().front();
    const EnrollPreset yours =
        yourBrandEnrollPreset(QColor("#E6965A"), QColor("#141A21"), QStringLiteral("Your brand"));
    runTask(templates_.patchDesign(id, draft.buildPatchBody(enrollFormJson(yours, "Bean There", config, nullptr)),
                                   owner_.api()));

    // An edit without a chosen look: the stored look stays, the cleared programme link goes.
    StoredEnrollForm stored = decodeEnrollForm(owner_.templateDoc(id), "Bean There", nullptr, {yours, brand});
    EXPECT_EQ(stored.presetId, "yours");
    EnrollConfig edited = stored.config;
    edited.title = "Coffee club";
    edited.programUrl = std::nullopt;
    // The last argument is the chosen look. Left empty, it keeps the stored colours, while the
    // title changes and the link without a value loses its key.
    runTask(templates_.patchDesign(
        id, Json{{"enrollForm", encodeEnrollForm(stored, edited, "Bean There", nullptr, {})}}, owner_.api()));
    Json form = templateEnrollForm(owner_.templateDoc(id));
    EXPECT_EQ(form["title"], "Coffee club");
    EXPECT_EQ(form["backgroundColor"], yours.backgroundColor.toStdString());
    EXPECT_EQ(form["textColor"], yours.textColor->toStdString());
    EXPECT_FALSE(form.contains("programLink"));

    // Choosing a look without a text colour clears the stored one.
    stored = decodeEnrollForm(owner_.templateDoc(id), "Bean There", nullptr, {yours, brand});
    runTask(templates_.patchDesign(
        id, Json{{"enrollForm", encodeEnrollForm(stored, stored.config, "Bean There", nullptr, brand)}}, owner_.api()));
    form = templateEnrollForm(owner_.templateDoc(id));
    EXPECT_EQ(form["backgroundColor"], "#E6965A");
    EXPECT_FALSE(form.contains("textColor"));
    EXPECT_EQ(form["title"], "Coffee club");
}

// A template made through the API carries no `id` field: the desk finds it by its document id at the next
// start as it finds a seeded one that has the field.
TEST_F(TemplateApiOnSandbox, ATemplateMadeThroughTheApiStaysTheDefaultAcrossARestart)
{
    // The store lives in memory and is shared by both providers below, so it plays the part of
    // settings that outlast a restart.
    PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
    const QString made = runTask(templates_.createTemplate(cafeDraft().buildCreateBody(), owner_.api()));
    // Guards the premise: if the API began to write an `id` field, the rest would no longer test
    // the lookup by document id.
    ASSERT_EQ(owner_.templateDoc(made).find("id"), nullptr);
    const std::string seeded = "seeded-" + firestore::Firestore::newDocumentId();
    runTask(owner_.db->collection("templates")
                .doc(seeded)
                .set(firestore::Map{{"id", seeded}, {"userId", owner_.uid.toStdString()}, {"name", "Seeded"}}));
    SettableAccountSource account;
    account.setState(AccountState{owner_.uid, std::nullopt, owner_.uid, false, {}});
    {
        // The block ends the first run. Only the preferences and the stored documents carry over
        // to the second.
        TemplatesProvider run(owner_.db.get());
        run.initialize(&account);
        runTask(run.loadTemplates());
        const TemplateRecord* record = templateWithId(run.templates(), made);
        ASSERT_NE(record, nullptr);
        // `record` points into the provider's list, so it is used before the provider goes away.
        runTask(DefaultTemplateService::setDefaultTemplate(*record));
    }
    TemplatesProvider restarted(owner_.db.get());
    restarted.initialize(&account);
    runTask(restarted.loadTemplates());
    EXPECT_NE(templateWithId(restarted.templates(), made), nullptr);
    GlobalTemplateProvider selection;
    const TemplateExists inAccount = templateInAccount(owner_.db.get(), owner_.uid);
    EXPECT_EQ(runTask(selectDefaultTemplate(&selection, inAccount, true)), DefaultTemplateOutcome::selected);
    EXPECT_EQ(selection.selectedTemplateId(), made);
    // Templates with and without the field are both found, and an unknown id is not. Asked for the
    // other account, the check denies a template that does exist, so existence alone is not
    // enough.
    EXPECT_TRUE(runTask(inAccount(QString::fromStdString(seeded))));
    EXPECT_FALSE(runTask(inAccount(QStringLiteral("no-such-template"))));
    EXPECT_FALSE(runTask(templateInAccount(other_.db.get(), other_.uid)(made)));
}
