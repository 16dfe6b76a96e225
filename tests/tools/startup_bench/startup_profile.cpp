/*
 * Prepares the folders, environment and stored files that a timed start of the program runs with.
 * Both public functions derive their paths from the same kind of root folder, so a session stored
 * under a root is found only by a program started with the environment of that root. Storing a
 * session signs in first, then reads a template with that sign-in, and last writes it as the
 * default through file-backed preferences.
 */
#include "tests/tools/startup_bench/startup_profile.h"

#include "app/services/templates/default_template_service.h"
#include "platform/firebase/auth/auth_settings.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/file_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "platform/secrets/file_credential_store.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>

namespace merovin::bench {

namespace {

// The program's own folder below the settings folder (its application name).
const QString kProgramFolder = QStringLiteral("merovin");

// Safe to repeat: mkpath accepts an existing folder, so later calls with the same root and name
// give the same path.
QString folder(const QString& root, const char* name)
{
    const QString path = QDir(root).filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
}

// Must stay below the folder that XDG_CONFIG_HOME names: root /tmp/a gives /tmp/a/config/merovin.
QString programSettings(const QString& root)
{
    const QString path = QDir(folder(root, "config")).filePath(kProgramFolder);
    QDir().mkpath(path);
    return path;
}

} // namespace

QProcessEnvironment profileEnvironment(const QString& root, const test::SandboxProcess& sandbox)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString runtime = folder(root, "runtime");
    // No session bus: an address where none answers, so that D-Bus does not autolaunch one (forking dbus-launch
    // under X11) for a start that a desktop's running bus would answer at once.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + QDir(runtime).filePath(QStringLiteral("no-bus")));
    // The XDG rules require a runtime folder that only its owner can access.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("LOCALAPPDATA"), folder(root, "local"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(root, "config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder(root, "data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder(root, "cache"));
    environment.insert(QStringLiteral("MEROVIN_BACKEND_URL"), sandbox.baseUrl());
    environment.insert(QStringLiteral("MEROVIN_LISTEN_ADDRESS"), sandbox.listenAddress());
    environment.insert(QStringLiteral("MEROVIN_FIREBASE_API_KEY"), sandbox.apiKey());
    // Replaces any inherited rules, so the caller's own logging setup does not carry over.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("merovin.startup.timing.info=true"));
    // An inherited platform choice wins. An empty display variable counts as absent, so a machine
    // without a screen paints offscreen.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
        environment.value(QStringLiteral("DISPLAY")).isEmpty() &&
        environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

// The root is taken by value so the coroutine owns its copy across suspensions; the sandbox is a
// reference and must outlive the task.
QCoro::Task<> storeOwnerSession(QString root, const test::SandboxProcess& sandbox)
{
    const QString settings = programSettings(root);
    auto credentials =
        std::make_shared<FileCredentialStore>(QDir(settings).filePath(QStringLiteral("credentials.json")));
    const auth::AuthSettings authSettings =
        auth::AuthSettings::forEmulator(sandbox.serviceUrl(test::BackendService::auth), sandbox.apiKey());
    auth::FirebaseAuth owner(authSettings, credentials);
    QCoro::Task<auth::AuthUser> signingIn =
        owner.signInWithEmailAndPassword("owner@demo.merovin.test", "demo-owner-pass");
    co_await std::move(signingIn);
    // The session is written in the background.
    const bool stored = QTest::qWaitFor([&] { return credentials->readNow(authSettings.sessionKey).has_value(); });
    // qWaitFor runs the event loop while it polls, for five seconds by default, and returns false
    // when the time runs out.
    if (!stored) {
        throw std::runtime_error("the session was not stored");
    }

    firestore::FirestoreSettings documents;
    documents.baseUrl = sandbox.serviceUrl(test::BackendService::documents);
    firestore::Firestore db(documents, owner.idTokenProvider());
    QCoro::Task<firestore::DocumentSnapshot> reading = db.collection("templates").doc("demo-membership").get();
    const firestore::DocumentSnapshot snapshot = co_await std::move(reading);
    if (!snapshot.exists()) {
        throw std::runtime_error("the demo business has no membership template");
    }
    TemplateRecord record = snapshot.data();
    // Firestore keeps a document's id in its path, not among its fields, so it is added to the
    // record here.
    record.set("id", std::string("demo-membership"));
    // Installed before the default template is set, and it stays the preferences instance of this
    // process afterwards.
    PreferencesStore::setInstance(
        std::make_shared<FilePreferences>(QDir(settings).filePath(QStringLiteral("preferences.json"))));
    co_await DefaultTemplateService::setDefaultTemplate(std::move(record));
}

} // namespace merovin::bench
