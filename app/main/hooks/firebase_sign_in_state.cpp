/*
 * Answers questions about the session by asking the identity client afresh on each call, so user
 * id, name and email are not cached here. What it does keep is the last `users` document and two
 * load flags, which an auth change or clear() resets in part. loadUserData() starts a background
 * read that reports through changed(), while needsOnboarding() does its own read and leaves the
 * kept document alone. Both reads go through readUserDocument() and its time limit.
 */
#include "app/main/hooks/firebase_sign_in_state.h"

#include "app/services/cloud/firebase_app.h"
#include "app/utils/exception_text.h"
#include "platform/async/with_timeout.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <QDebug>

namespace merovin {

namespace {

auth::FirebaseAuth* authClient()
{
    FirebaseApp& app = FirebaseApp::instance();
    // Null until the Firebase app is initialized, so callers test the result before using it.
    return app.isInitialized() ? &app.auth() : nullptr;
}

std::optional<QString> nonEmpty(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(text);
}

// Keeps strings and booleans and leaves out other value types. For example, a name "Ana", a flag
// true and a number 3 give an object with just the name and the flag.
Json plainFields(const firestore::DocumentSnapshot& snapshot)
{
    Json fields = Json::object();
    for (const auto& [key, value] : snapshot.data()) {
        if (value.isString()) {
            fields[key] = value.asString();
        } else if (value.isBoolean()) {
            fields[key] = value.asBool();
        }
    }
    return fields;
}

} // namespace

FirebaseSignInState::FirebaseSignInState(QObject* parent) : SignInState(parent)
{
    // The connection is made only here, so the Firebase app has to be initialized before this
    // object is built for auth changes to reach it.
    if (auth::FirebaseAuth* client = authClient()) {
        connect(client, &auth::FirebaseAuth::authStateChanged, this, [this] {
            // The old user's document goes before the signals are sent, so a listener that reads
            // userDocument() in its slot doesn't get data of the previous session.
            document_.reset();
            started_ = false;
            emit authStateChanged();
            emit changed();
        });
    }
}

bool FirebaseSignInState::signedIn() const
{
    auth::FirebaseAuth* client = authClient();
    return client != nullptr && client->currentUser().has_value();
}

QString FirebaseSignInState::userId() const
{
    auth::FirebaseAuth* client = authClient();
    return client && client->currentUser() ? QString::fromStdString(client->currentUser()->uid) : QString();
}

std::optional<QString> FirebaseSignInState::displayName() const
{
    auth::FirebaseAuth* client = authClient();
    return client && client->currentUser() ? nonEmpty(client->currentUser()->displayName) : std::nullopt;
}

std::optional<QString> FirebaseSignInState::email() const
{
    auth::FirebaseAuth* client = authClient();
    return client && client->currentUser() ? nonEmpty(client->currentUser()->email) : std::nullopt;
}

std::optional<QString> FirebaseSignInState::effectiveAccountId() const
{
    const QString id = userId();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// Gives nullopt when nobody is signed in, when the app isn't initialized and when the document
// doesn't exist; callers can't tell these apart. Failures of the read arrive as exceptions, which
// load() and needsOnboarding() catch.
QCoro::Task<std::optional<Json>> FirebaseSignInState::readUserDocument()
{
    const std::string uid = userId().toStdString();
    if (uid.empty() || !FirebaseApp::instance().isInitialized()) {
        co_return std::nullopt;
    }
    auto read = [uid]() -> QCoro::Task<std::optional<Json>> {
        const firestore::DocumentSnapshot snapshot =
            co_await FirebaseApp::instance().firestore().doc("users/" + uid).get();
        if (!snapshot.exists()) {
            co_return std::nullopt;
        }
        co_return plainFields(snapshot);
    };
    co_return co_await withTimeout(read(), kUserDocumentLimitMs);
}

void FirebaseSignInState::loadUserData()
{
    // The returned task is dropped on purpose: a QCoro task starts running at the call and goes on
    // without an owner. Callers learn of the end through changed().
    load();
}

QCoro::Task<> FirebaseSignInState::load()
{
    started_ = true;
    loading_ = true;
    emit changed();
    try {
        // If the read throws, the assignment doesn't happen and the document from an earlier load
        // stays. A document that doesn't exist, by contrast, replaces it with nullopt.
        document_ = co_await readUserDocument();
    } catch (...) {
        qDebug().noquote() << "[UserData] users document not read: " + exceptionText(std::current_exception());
    }
    // Reached after success and failure alike, since the catch swallows the exception; otherwise a
    // failed read would leave isLoading() true.
    loading_ = false;
    emit changed();
}

void FirebaseSignInState::clear()
{
    document_.reset();
    started_ = false;
    emit changed();
}

// A document decides by its own flag, and a missing flag counts as false. Without a document the
// provider decides: "google.com" gives true, "password" gives false. A failed read answers false,
// so an error doesn't send the person to onboarding.
QCoro::Task<bool> FirebaseSignInState::needsOnboarding()
{
    try {
        const std::optional<Json> document = co_await readUserDocument();
        if (document) {
            co_return jsonBool(*document, "needsOnboarding").value_or(false);
        }
        auth::FirebaseAuth* client = authClient();
        if (client && client->currentUser()) {
            const std::string& provider = client->currentUser()->providerId;
            co_return provider == "google.com" || provider == "apple.com";
        }
    } catch (...) {
        qDebug().noquote() << "[Router] onboarding check: " + exceptionText(std::current_exception());
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> FirebaseSignInState::resolveActingAccountId()
{
    co_return effectiveAccountId();
}

// Leaves document_ and started_ alone; the authStateChanged handler in the constructor is what
// resets them.
QCoro::Task<> FirebaseSignInState::signOut()
{
    if (auth::FirebaseAuth* client = authClient()) {
        client->signOut();
    }
    co_return;
}

QCoro::Task<> FirebaseSignInState::refreshIdToken()
{
    if (auth::FirebaseAuth* client = authClient()) {
        // The argument true forces a new token even if the current one hasn't expired. A failure
        // is not caught here and reaches the awaiting caller.
        co_await client->getIdToken(true);
    }
}

} // namespace merovin
