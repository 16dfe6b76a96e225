/*
 * Loads who the signed-in person is and which account they work on, as its owner, as staff or as a
 * collaborator, and publishes that to the shared ActingAccount state. Sign-in changes, a newly
 * provisioned profile and account switches lead to loadUserData(), which goes through the queued
 * loader to loadOnce(). Each load takes a new generation_ number, and sign-out or a switch raises
 * it, so an overtaken load stops writing after its next wait. Screens read the members and follow
 * changed(), which notify() emits.
 */
#include "app/providers/user_data_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/employee_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/acting_account_rules.h"
#include "app/providers/user_data_load_rules.h"
#include "app/providers/user_data_reads.h"
#include "app/services/auth/acting_account.h"
#include "app/services/auth/auth_service.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/locations/location_preference_service.h"
#include "app/services/reader/nfc_reader_key_fetch.h"
#include "app/services/startup_log.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/json/json.h"

#include <QDebug>
#include <QPointer>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// The lenient read: a value of another type counts as absent. strictText() is the one that fails
// the load.
std::optional<QString> textOf(const Map& map, std::string_view key)
{
    const Value* value = map.find(key);
    return value && value->isString() ? std::optional<QString>(QString::fromStdString(value->asString()))
                                      : std::nullopt;
}

// A value that must be a text (or absent) when present; anything else fails the load.
std::optional<QString> strictText(const Map& map, std::string_view key)
{
    const Value* value = map.find(key);
    // A stored null counts as absent here, not as a wrong type.
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    if (!value->isString()) {
        throw Error({"user_data", "malformed"}, "the field " + std::string(key) + " has the wrong type");
    }
    return QString::fromStdString(value->asString());
}

// The returned pointer points into `map`, so it must not be used after that map is changed or
// gone.
const Map* strictMap(const Map& map, std::string_view key)
{
    const Value* value = map.find(key);
    if (!value || value->isNull()) {
        return nullptr;
    }
    if (!value->isMap()) {
        throw Error({"user_data", "malformed"}, "the field " + std::string(key) + " has the wrong type");
    }
    return &value->asMap();
}

QStringList textEntries(const Value* value)
{
    QStringList entries;
    if (value && value->isArray()) {
        for (const Value& entry : value->asArray()) {
            // Entries that are not texts are dropped without an error: "a", 3, "b" gives "a", "b".
            if (entry.isString()) {
                entries.append(QString::fromStdString(entry.asString()));
            }
        }
    }
    return entries;
}

// Works on its own copy, so the caller's document keeps the keys unless the result is assigned
// back to it.
Map withoutAccountSecrets(Map document)
{
    document.erase("apiKey");
    document.erase("privateKey");
    document.erase("smartTap");
    return document;
}

Map merged(const std::optional<Map>& base, const Map& saved)
{
    Map result = base.value_or(Map());
    // Saved values win field by field at the top level only; a nested map in `saved` replaces the
    // old one as a whole.
    for (const auto& entry : saved) {
        result.set(entry.key, entry.value);
    }
    return result;
}

std::shared_ptr<firestore::Firestore> makeKeyReader(const CloudClients& clients)
{
    FirebaseApp& app = clients.firebase();
    // A copy of the settings is changed, so the application's own store keeps its cache folder.
    firestore::FirestoreSettings settings = app.firestoreSettings();
    settings.cacheFolder.clear(); // memory only: account keys never reach the disk cache
    return std::make_shared<firestore::Firestore>(settings, app.auth().idTokenProvider());
}

} // namespace

// Held as a function that can be replaced; loadOnce() skips the reader key when it is empty.
std::function<QCoro::Task<std::optional<NfcReaderKey>>(AuthedHttp)> UserDataProvider::fetchReaderKey =
    fetchNfcReaderKey;
// Forgets the choices that belong to one account, the default template and the current location.
// resetForAccountChange() calls it on a switch and skips it when it is empty.
std::function<void()> UserDataProvider::clearAccountBoundChoices = [] {
    AuthService::hooks().clearDefaultTemplate();
    LocationPreferenceService::clearCurrentLocation();
};

UserDataProvider::UserDataProvider(std::shared_ptr<CloudClients> clients, QObject* parent)
    : QObject(parent), clients_(std::move(clients))
{
    // Without initialized clients auth_, db_ and keyReader_ stay unset. The methods check for
    // that, so the holder can still be built and then behaves as signed out.
    if (clients_ && clients_->isInitialized()) {
        auth_ = &clients_->auth();
        db_ = &clients_->firestore();
        keyReader_ = makeKeyReader(*clients_);
    }
    // Loads are run through this one loader, so loadOnce() should not be called directly;
    // switchAccountNow() also asks it whether a load is running.
    loader_ = std::make_unique<QueuedLoader>([this] { return loadOnce(); });
    if (auth_) {
        connect(auth_, &auth::FirebaseAuth::authStateChanged, this, &UserDataProvider::onAuthStateChanged);
    } else {
        qCDebug(lcUserData) << "UserDataProvider: Failed to listen to auth changes: no authentication client";
    }
    // The connection is kept because dispose() must cut it: AuthEvents is a shared instance that
    // goes on after this holder is done.
    provisionedConnection_ = connect(&AuthEvents::instance(), &AuthEvents::profileProvisioned, this,
                                     &UserDataProvider::onProfileProvisioned);
    // Someone already signed in is treated like a sign-in change. The call is queued, so the load
    // starts from the event loop once the constructor is done and its caller can connect to
    // changed() first.
    if (auth_ && auth_->currentUser()) {
        QMetaObject::invokeMethod(this, &UserDataProvider::onAuthStateChanged, Qt::QueuedConnection);
    }
}

UserDataProvider::~UserDataProvider()
{
    // The holder's tasks end first, then the running load, while every member is there.
    scope_.cancel();
    loader_.reset();
}

firestore::Firestore* UserDataProvider::keyReader() const
{
    // The store without a disk cache is preferred for documents that can hold account keys; the
    // result is null when there are no clients.
    return keyReader_ ? keyReader_.get() : db_;
}

bool UserDataProvider::isSignedIn() const
{
    return auth_ && auth_->currentUser().has_value();
}

SessionKind UserDataProvider::sessionKind() const
{
    // The order of the tests counts: no user id means no session, and staff come before
    // collaborators. An employee never becomes a collaborator, because loadOnce() looks at
    // memberships for non-staff only.
    if (!userId_) {
        return SessionKind::none;
    }
    if (isEmployee_) {
        return SessionKind::employee;
    }
    return isCollaborator_ ? SessionKind::collaborator : SessionKind::owner;
}

std::optional<QString> UserDataProvider::accountWorkedOn() const
{
    // An owner "u1" gives "u1", an employee whose record names "u9" gives "u9", and a collaborator
    // gives the account picked from the memberships.
    return isCollaborator_ ? actingAccountId_ : effectiveUserId_;
}

std::optional<QString> UserDataProvider::businessCountry() const
{
    // Until the acting account's document is read, accountData_ still holds the collaborator's own
    // profile, whose country could be another one. The country noted in the membership is
    // therefore tried first.
    if (isCollaborator_ && !actingDocumentRead_ && actingMembership_) {
        if (std::optional<QString> country = textOf(*actingMembership_, "accountCountry")) {
            return country;
        }
    }
    const std::optional<Map>& account = accountData();
    return account ? textOf(*account, "country") : std::nullopt;
}

std::optional<auth::AuthUser> UserDataProvider::signedInUser() const
{
    if (!clients_) {
        return std::nullopt;
    }
    return clients_->currentUser();
}

namespace {

std::string signedInUidOf(const std::shared_ptr<CloudClients>& clients)
{
    const std::optional<auth::AuthUser> user = clients ? clients->currentUser() : std::nullopt;
    // Throws before anything is written, so the callers need no check of their own for a
    // signed-out session.
    if (!user) {
        throw Error({"user_data", "not-signed-in"},
                    UserText{texts::errorNotSignedIn(*ScreenTexts(nullptr)).toStdString()});
    }
    return user->uid;
}

} // namespace

// Writes the name in two places, first the user document and then the sign-in profile. A failed
// first write throws and leaves the second undone; a failed second one leaves the document already
// changed. The clients are held by value, so they outlast the caller during both waits.
QCoro::Task<> UserDataProvider::writeProfileName(std::shared_ptr<CloudClients> clients, QString name)
{
    const std::string uid = signedInUidOf(clients);
    const firestore::Map fields{{"name", name.toStdString()}, {"displayName", name.toStdString()}};
    firestore::SetOptions merge;
    // Merging leaves the document's other fields as they are; a plain set would replace the whole
    // document.
    merge.merge = true;
    QCoro::Task<> write = clients->firestore().doc("users/" + uid).set(fields, merge);
    co_await std::move(write);
    QCoro::Task<auth::AuthUser> naming = clients->auth().updateProfile(name.toStdString(), std::nullopt);
    co_await std::move(naming);
}

QCoro::Task<> UserDataProvider::writeDeletionRequest(std::shared_ptr<CloudClients> clients)
{
    const std::string uid = signedInUidOf(clients);
    // The time is filled in by the server when it stores the document, so the desk's clock plays
    // no part.
    firestore::Map fields{{"accountDeletionRequested", true},
                          {"accountDeletionRequestedAt", firestore::Value::serverTimestamp()}};
    firestore::SetOptions merge;
    merge.merge = true;
    QCoro::Task<> write = clients->firestore().doc("users/" + uid).set(fields, merge);
    co_await std::move(write);
}

QCoro::Task<> UserDataProvider::signOut(QPointer<UserDataProvider> holder)
{
    // The clients are copied out before the wait, so the sign-out can finish after the holder has
    // gone.
    const std::shared_ptr<CloudClients> clients = holder ? holder->clients_ : nullptr;
    co_await AuthService::signOut(clients);
}

std::optional<AuthedHttp> UserDataProvider::authedHttp() const
{
    if (!clients_) {
        return std::nullopt;
    }
    // A collaborator calls with their own identity and names the account worked on. Owners and
    // staff use the account's API key, which for staff came from the employer's profile. With
    // neither there is no client, and callers must handle the empty result.
    if (isCollaborator_ && actingAccountId_) {
        return clients_->userApi(actingAccountId_);
    }
    if (apiKey_) {
        return clients_->ownerApi(*apiKey_);
    }
    return std::nullopt;
}

void UserDataProvider::notify()
{
    // After dispose() or during destruction the scope is cancelled and listeners hear nothing
    // more, even if a late step still changes a member.
    if (scope_.isCancelled()) {
        return;
    }
    emit changed();
}

void UserDataProvider::record(const QString& line) const
{
    // The line goes to the startup log as well as the category's log, so session decisions can be
    // followed in both.
    StartupLog::write(mainLogMessage(lcUserData(), line));
    qCInfo(lcUserData).noquote() << line;
}

void UserDataProvider::onAuthStateChanged()
{
    const auto& user = auth_ ? auth_->currentUser() : std::nullopt;
    if (!user) {
        // These two are reset here because clear() leaves them alone; otherwise the next sign-in
        // of the same person could look as if it had been loaded already.
        loadStarted_ = false;
        loadedUid_.reset();
        ActingAccount::sessionHttp.reset();
        // Comes last because it emits changed(), and listeners must then find the sign-out
        // complete.
        clear();
        return;
    }
    // A repeated signal for the same person starts no second load.
    if (loadRanOrRunsFor(QString::fromStdString(user->uid))) {
        return;
    }
    scope_.start([this] { return loadUserData(); });
}

void UserDataProvider::onProfileProvisioned(const QString& uid)
{
    // News about a profile other than the signed-in person's is ignored.
    if (!auth_ || !auth_->currentUser() || QString::fromStdString(auth_->currentUser()->uid) != uid) {
        return;
    }
    // A load that read the profile needs no second one; a running load decides once it ends.
    if (isLoading_ && loadedUid_ == uid) {
        // Remembered until the running load ends; reloadIfProvisionedUnseen() then sees whether
        // that load read the new profile.
        provisionedDuringLoad_ = uid;
        return;
    }
    if (loadRanOrRunsFor(uid) && holdsOwnProfileOf(uid)) {
        return;
    }
    scope_.start([this] { return loadUserData(); });
}

bool UserDataProvider::holdsOwnProfileOf(const QString& uid) const
{
    // A load that found no profile document throws before userId_ is set, so this is false and a
    // later provisioning loads again. Staff sessions also give false, since their userId_ is the
    // staff record's id.
    return loadedUid_ == uid && userId_ == uid && !isEmployee_ && userData_.has_value();
}

void UserDataProvider::reloadIfProvisionedUnseen(const QString& uid)
{
    if (provisionedDuringLoad_ != uid) {
        return;
    }
    // Forgotten before the reload starts, so one provisioning causes at most one extra load.
    provisionedDuringLoad_.reset();
    if (!holdsOwnProfileOf(uid)) {
        scope_.start([this] { return loadUserData(); });
    }
}

QCoro::Task<> UserDataProvider::loadUserData()
{
    try {
        // Load failures normally end in errorMessage_ inside loadOnce(). What still gets out is
        // logged here, so those who wait for the load see it complete and must look at
        // errorMessage_ for the result.
        co_await loader_->call();
    } catch (const std::exception& error) {
        record(QStringLiteral("loadUserData EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
}

void UserDataProvider::clearCredentials()
{
    apiKey_.reset();
    privateKeyPem_.reset();
    privateKeyHex_.reset();
    readerKey_.reset();
    smartTapCollectorId_.reset();
    // 1 is the version used whenever the profile gives none.
    smartTapKeyVersion_ = 1;
}

void UserDataProvider::clear()
{
    ++generation_; // a load still running writes nothing now
    provisionedDuringLoad_.reset();
    userId_.reset();
    effectiveUserId_.reset();
    clearCredentials();
    userData_.reset();
    accountData_.reset();
    actingDocumentRead_ = false;
    errorMessage_.reset();
    customDomain_.reset();
    actingAccountId_.reset();
    actingMembership_.reset();
    // Must be reset here: a load overtaken by the new generation returns without touching the
    // flag, and the holder would look busy for good.
    isLoading_ = false;
    isEmployee_ = false;
    isCollaborator_ = false;
    hasOwnAccount_ = false;
    templateReaderOrder_.clear();
    memberships_.clear();
    accountNames_.clear();
    // The shared state is read outside this class, so it must go together with the members.
    // sessionHttp is not among these; the callers that end a session reset it themselves.
    ActingAccount::headerAccountId.reset();
    ActingAccount::effectiveAccountId.reset();
    ActingAccount::isCollaborator = false;
    notify();
}

void UserDataProvider::extractApiCredentials(const Map& document)
{
    // A wrongly typed field throws and fails the whole load, whose error path then drops whatever
    // credentials were already taken.
    apiKey_ = strictText(document, "apiKey");
    privateKeyPem_.reset();
    privateKeyHex_.reset();
    if (const Map* privateKey = strictMap(document, "privateKey")) {
        privateKeyPem_ = strictText(*privateKey, "pem");
        privateKeyHex_ = strictText(*privateKey, "hex");
    }
    smartTapCollectorId_.reset();
    smartTapKeyVersion_ = 1;
    if (const Map* smartTap = strictMap(document, "smartTap")) {
        if (const Value* collector = smartTap->find("collectorId"); collector && !collector->isNull()) {
            // Integers have their own branch, which keeps all digits; QString::number on a double
            // writes six significant ones, so 12345678 would become 1.23457e+07. A value of any
            // other type gives an empty text, which still counts as present.
            smartTapCollectorId_ = collector->isString()    ? QString::fromStdString(collector->asString())
                                   : collector->isInteger() ? QString::number(collector->asInteger())
                                   : collector->isNumber()  ? QString::number(collector->asNumber())
                                                            : QString();
        }
        if (const Value* version = smartTap->find("keyVersion")) {
            qint64 number = 0;
            // Numbers are cut to whole ones and texts are parsed: 2.7 gives 2 and "3" gives 3. An
            // unreadable text parses as 0, and 0 or less falls back to 1.
            if (version->isNumber()) {
                number = static_cast<qint64>(version->asNumber());
            } else if (version->isString()) {
                number = QString::fromStdString(version->asString()).toLongLong();
            }
            smartTapKeyVersion_ = number > 0 ? static_cast<int>(number) : 1;
        }
    }
    customDomain_.reset();
    if (const Map* domain = strictMap(document, "domainConfig")) {
        const Value* verified = domain->find("verified");
        // Only a boolean true counts as verified; a text "true" or a missing field leaves the
        // domain unset.
        if (verified && verified->isBoolean() && verified->asBool()) {
            customDomain_ = strictText(*domain, "domain");
        }
    }
    templateReaderOrder_ = textEntries(document.find("templateReaderOrder"));
    // Keys are logged as present or absent and never by value, and this must stay so when fields
    // are added.
    qCDebug(lcUserData).noquote() << "UserDataProvider: credentials: apiKey" << (apiKey_ ? "present" : "absent")
                                  << "pem" << (privateKeyPem_ ? "present" : "absent") << "hex"
                                  << (privateKeyHex_ ? "present" : "absent") << "collectorId"
                                  << (smartTapCollectorId_ ? "present" : "absent") << "customDomain"
                                  << customDomain_.value_or(QStringLiteral("none"));
}

QCoro::Task<> UserDataProvider::loadOnce()
{
    // Taking the next number also makes any earlier load stale, since it compares its own copy
    // with generation_.
    const quint64 generation = ++generation_;
    // Whether this load may still write: its scope goes on (the holder lives) and no sign-out or switch
    // overtook it.
    const std::function<bool()> current = [this, generation] {
        return !ScopeLink::current().isCancelled() && generation == generation_;
    };

    loadStarted_ = true;
    isLoading_ = true;
    errorMessage_.reset();
    notify();

    const std::optional<auth::AuthUser> user = auth_ ? auth_->currentUser() : std::nullopt;
    // Set before the first wait, because onProfileProvisioned() compares it while the load runs.
    loadedUid_ = user ? std::optional<QString>(QString::fromStdString(user->uid)) : std::nullopt;
    if (!user || !db_) {
        errorMessage_ = texts::errorNotSignedIn(*ScreenTexts(nullptr));
        isLoading_ = false;
        notify();
        co_return;
    }
    const QString uid = QString::fromStdString(user->uid);
    resetSession();

    // The own, staff and employer documents can carry keys and are read through the reader without
    // a disk cache. The memberships and the acting account's document are read through db below.
    firestore::Firestore* reader = keyReader();
    firestore::Firestore* db = db_;
    try {
        const QString email = QString::fromStdString(user->email);
        record(QStringLiteral("loadUserData: querying employees for ") + email);
        // The own profile is read meanwhile; the staff check and the own account wait for it.
        const Completion<firestore::DocumentSnapshot> ownRead;
        startProfileRead(reader, user->uid, ownRead);

        // Staff records are found by address alone, so the lookup waits for
        // employeeLookupAllowed() to accept that address. Otherwise the load goes on with the own
        // profile.
        const bool mayMatchStaff = employeeLookupAllowed(user->emailVerified, AuthService::mailboxProven(uid));
        std::vector<firestore::DocumentSnapshot> staffRecords;
        if (!email.isEmpty() && mayMatchStaff) {
            staffRecords = co_await staffRecordsOf(reader, email);
            // Control may have gone elsewhere during the wait: this check must follow each
            // co_await in this method, before any member is touched, or an old account's data
            // could land in the new session.
            if (!current()) {
                co_return;
            }
        }
        noteStaffRecords(email, mayMatchStaff, staffRecords);

        std::optional<firestore::DocumentSnapshot> staffRecord;
        if (!staffRecords.empty()) {
            // Only the first staff record is a candidate. It loses if the own account is
            // preferred, and the load then goes on as if none had been found.
            const bool ownWins = co_await ownAccountWins(reader, staffRecords.front(), uid, ownRead);
            if (!current()) {
                co_return;
            }
            if (!ownWins) {
                staffRecord = staffRecords.front();
            }
        }

        if (!staffRecord) {
            const firestore::DocumentSnapshot own = co_await ownProfile(reader, user->uid, ownRead, current);
            if (!current()) {
                co_return;
            }
            takeOwnProfile(own, uid);
        } else {
            takeStaffRecord(*staffRecord);
            // The id can be dereferenced here because takeStaffRecord() throws when the record
            // names no owner.
            const firestore::DocumentSnapshot employer = co_await readProfile(reader, effectiveUserId_->toStdString());
            if (!current()) {
                co_return;
            }
            takeEmployerProfile(employer);
        }

        if (!isEmployee_) {
            // Must be noted now: takeActingAccount() may clear apiKey_ further down, and the own
            // account would then seem not to exist.
            hasOwnAccount_ = apiKey_.has_value();
            std::vector<Map> memberships = co_await activeMemberships(db, user->uid, hasOwnAccount_);
            if (!current()) {
                co_return;
            }
            memberships_ = std::move(memberships);
            const std::optional<QString> saved = co_await ActingAccount::savedChoice(uid);
            if (!current()) {
                co_return;
            }
            takeActingAccount(uid, saved);
            if (!memberships_.empty()) {
                // The names are loaded beside the session, so a slow answer does not hold up the
                // sign-in. The generation goes along to let that task see whether its result is
                // still wanted.
                scope_.start(
                    [this, generation, uid, company = userData_ ? textOf(*userData_, "companyName") : std::nullopt] {
                        return loadAccountNames(generation, uid, company);
                    });
            } else {
                accountNames_.clear();
            }
            if (isCollaborator_) {
                // takeActingAccount() sets the id together with isCollaborator_, so it is present
                // here.
                const std::optional<Map> acting = co_await actingAccountDocument(db, actingAccountId_->toStdString());
                if (!current()) {
                    co_return;
                }
                // When the document could not be had, the session still opens: accountData_ keeps
                // the own profile and businessCountry() turns to the membership.
                actingDocumentRead_ = acting.has_value();
                if (acting) {
                    accountData_ = withoutAccountSecrets(*acting);
                }
            }
        }

        // Owners and staff fetch the reader key with the account's client; a collaborator's
        // session goes without one. No key in the answer is not an error, and readerKey_ stays
        // empty from resetSession().
        if (!isCollaborator_) {
            if (const auto http = authedHttp(); http && fetchReaderKey) {
                const auto key = co_await fetchReaderKey(*http);
                if (!current()) {
                    co_return;
                }
                if (key) {
                    readerKey_ = key;
                }
            }
        }
        publishSession();
    } catch (const std::exception& error) {
        // An overtaken load keeps its failure to itself, so it cannot put an error over the newer
        // session.
        if (!current()) {
            co_return;
        }
        errorMessage_ = friendlyErrorMessage(error);
        isLoading_ = false;
        record(QStringLiteral("loadUserData EXCEPTION: ") + QString::fromUtf8(error.what()));
        isEmployee_ = false;
        // A failure can come after some credentials were read, so all of them go and no
        // half-filled set stays in use.
        clearCredentials();
    }
    if (current()) {
        notify();
        // Runs after isLoading_ was cleared and listeners were told, on success and on failure,
        // and may start the load for a profile provisioned meanwhile.
        reloadIfProvisionedUnseen(uid);
    }
}

// Empties the session for a load that is about to fill it. Unlike clear() it leaves the loading
// flag, the generation, the account names and the shared ActingAccount state as they are, and it
// does not notify.
void UserDataProvider::resetSession()
{
    isEmployee_ = false;
    userId_.reset();
    effectiveUserId_.reset();
    userData_.reset();
    accountData_.reset();
    actingDocumentRead_ = false;
    isCollaborator_ = false;
    actingAccountId_.reset();
    actingMembership_.reset();
    memberships_.clear();
    hasOwnAccount_ = false;
    clearCredentials();
    customDomain_.reset();
    templateReaderOrder_.clear();
}

void UserDataProvider::noteStaffRecords(const QString& email, bool mayMatchStaff,
                                        const std::vector<firestore::DocumentSnapshot>& records) const
{
    if (email.isEmpty()) {
        return;
    }
    if (!mayMatchStaff) {
        record(QStringLiteral("loadUserData: address not verified, staff records not matched"));
        return;
    }
    record(QStringLiteral("loadUserData: employee query OK, ") + QString::number(records.size()) +
           QStringLiteral(" docs"));
    // Several staff records are no error: the owners are logged, since only the first record is
    // considered.
    if (records.size() > 1) {
        QStringList owners;
        for (const auto& staff : records) {
            owners.append(textOf(staff.data(), "mainUserId").value_or(QString()));
        }
        record(QStringLiteral("loadUserData: this address is staff in ") + QString::number(records.size()) +
               QStringLiteral(" accounts (") + owners.join(QStringLiteral(", ")) +
               QStringLiteral(") — using the first"));
    }
}

QCoro::Task<bool> UserDataProvider::ownAccountWins(firestore::Firestore* reader, firestore::DocumentSnapshot staff,
                                                   QString uid, Completion<firestore::DocumentSnapshot> ownRead)
{
    // Read outside the try on purpose of effect: a wrongly typed owner fails the load, while a
    // failure inside the try falls back to the employee record.
    const std::optional<QString> mainUserId = strictText(staff.data(), "mainUserId");
    const QString description = QStringLiteral("employee record ") + QString::fromStdString(staff.id()) +
                                QStringLiteral(" (staff of ") + mainUserId.value_or(QString()) + QStringLiteral(")");
    try {
        OwnAccountCheck check;
        check.mainUserId = mainUserId;
        check.userId = uid;
        check.savedChoice = co_await ActingAccount::savedChoice(uid);
        // The own profile's read was started before the staff query, so part of it may already be
        // done. If it takes too long the timeout throws, and the employee record is used.
        const firestore::DocumentSnapshot own = co_await withTimeout(ownRead.wait(), 5000);
        check.hasOwnProfile = own.exists();
        if (own.exists()) {
            const auto key = textOf(own.data(), "apiKey");
            // An empty key counts as no key.
            check.ownProfileHasApiKey = key && !key->isEmpty();
            const Value* onboarding = own.data().find("needsOnboarding");
            check.ownProfileNeedsOnboarding = onboarding && onboarding->isBoolean() && onboarding->asBool();
        }
        // The memberships cost another read and matter only for a saved choice that names a third
        // account, so they are fetched in that case alone.
        if (savedChoiceNamesOther(check)) {
            QCoro::Task<std::vector<Map>> reading = readActiveMemberships(reader, uid.toStdString(), true);
            const std::vector<Map> memberships = co_await std::move(reading);
            check.activeMembershipAccountIds = membershipAccountIds(memberships);
        }
        const bool ownWins = preferOwnAccountOverEmployeeRecord(check);
        record(QStringLiteral("loadUserData: candidates: ") + description + QStringLiteral("; own account ") + uid +
               QStringLiteral(" (") + ownAccountStateText(check) + QStringLiteral(") — using ") +
               (ownWins ? QStringLiteral("the own account") : QStringLiteral("the employee record")));
        co_return ownWins;
    } catch (const std::exception& error) {
        record(QStringLiteral("loadUserData: candidates: ") + description + QStringLiteral("; own account ") + uid +
               QStringLiteral(" (check failed: ") + QString::fromUtf8(error.what()) +
               QStringLiteral(") — using the employee record"));
    }
    co_return false;
}

void UserDataProvider::takeOwnProfile(const firestore::DocumentSnapshot& own, const QString& uid)
{
    // Checked before any member is set, so a missing profile leaves userId_ empty, which
    // holdsOwnProfileOf() relies on.
    if (!own.exists()) {
        throw Error({"user_data", "profile-not-found"},
                    UserText{texts::accountProfileNotFound(*ScreenTexts(nullptr), uid).toStdString()});
    }
    userData_ = own.data();
    userId_ = uid;
    effectiveUserId_ = uid;
    accountData_ = own.data();
    extractApiCredentials(own.data());
}

void UserDataProvider::takeStaffRecord(const firestore::DocumentSnapshot& staff)
{
    userData_ = staff.data();
    // For staff this is the staff record's id and not the sign-in uid, so it must not be used to
    // find a user document. The account's id is in effectiveUserId_.
    userId_ = QString::fromStdString(staff.id());
    isEmployee_ = true;
    effectiveUserId_ = strictText(staff.data(), "mainUserId");
    if (!effectiveUserId_ || effectiveUserId_->isEmpty()) {
        throw Error({"user_data", "no-owner"},
                    UserText{texts::employeeRecordMissingOwner(*ScreenTexts(nullptr)).toStdString()});
    }
}

void UserDataProvider::takeEmployerProfile(const firestore::DocumentSnapshot& employer)
{
    // A missing employer profile does not fail the load: the session opens without an API key, and
    // authedHttp() then gives none.
    if (employer.exists()) {
        extractApiCredentials(employer.data());
        accountData_ = employer.data();
    } else {
        qCDebug(lcUserData).noquote() << "UserDataProvider: employer profile missing for" << *effectiveUserId_;
    }
}

void UserDataProvider::takeActingAccount(const QString& uid, const std::optional<QString>& savedChoice)
{
    const std::optional<QString> acting =
        pickActingAccountId(membershipAccountIds(memberships_), hasOwnAccount_, uid, savedChoice);
    // No pick means the person works on their own account, and what takeOwnProfile() set stays.
    if (!acting) {
        return;
    }
    actingMembership_ = membershipOf(memberships_, *acting);
    actingAccountId_ = acting;
    isCollaborator_ = true;
    effectiveUserId_ = acting;
    // From here the session is about someone else's account. The own key, domain and reader order
    // must go, or they would be used for that account.
    clearCredentials();
    customDomain_.reset();
    templateReaderOrder_.clear();
    userData_ = withoutAccountSecrets(userData_.value_or(Map()));
    // A stand-by until the acting account's own document is read; it is the person's profile
    // without its keys.
    accountData_ = userData_;
}

void UserDataProvider::publishSession()
{
    isLoading_ = false;
    const auto account = accountWorkedOn();
    record(describeSignedInSession(account, isCollaborator_, isEmployee_));
    // Built after the collaborator state is final, because authedHttp() chooses the kind of client
    // by it.
    ActingAccount::sessionHttp = authedHttp();
    // An employee of "u9" gets no header account but "u9" as the effective one; an owner "u1" gets
    // "u1" in both.
    ActingAccount::headerAccountId = isEmployee_ ? std::nullopt : account;
    ActingAccount::effectiveAccountId = account;
    ActingAccount::isCollaborator = isCollaborator_;
}

QCoro::Task<> UserDataProvider::loadAccountNames(quint64 generation, QString userId,
                                                 std::optional<QString> ownCompanyName)
{
    QMap<QString, QString> names;
    // The own company is entered first, so it is named even if the request fails. A non-empty name
    // in the answer for the same id replaces it.
    if (ownCompanyName && !ownCompanyName->trimmed().isEmpty()) {
        names.insert(userId, ownCompanyName->trimmed());
    }
    try {
        if (auth_ && clients_) {
            const AuthedHttp api = clients_->userApi();
            AuthedHttp::Call call;
            call.path = QStringLiteral("/memberships");
            call.json = false;
            call.timeoutMs = 10'000;
            const HttpResponse response = co_await api.send(std::move(call));
            // Any other status leaves the names as they are so far and is not treated as a
            // failure.
            if (response.status < 300) {
                const auto body = parseJson(response.body);
                if (body && body->is_object() && (*body)["memberships"].is_array()) {
                    for (const Json& entry : (*body)["memberships"]) {
                        const std::string account = entry.is_object() ? jsonString(entry, "accountId", "") : "";
                        const QString company =
                            entry.is_object() ? QString::fromStdString(jsonString(entry, "companyName", "")).trimmed()
                                              : QString();
                        // An entry that is not an object, or lacks an account or a company name,
                        // is skipped and does not spoil the others.
                        if (!account.empty() && !company.isEmpty()) {
                            names.insert(QString::fromStdString(account), company);
                        }
                    }
                }
            }
        }
    } catch (const AuthedHttpStateError&) {
        // No identity token: only the own company is named.
    } catch (const std::exception& error) {
        qCDebug(lcUserData) << "UserDataProvider: account names unavailable:" << error.what();
    }
    // Checked once at the end, since nothing is written to the holder before: a newer load, a
    // sign-out or another person makes this result worthless.
    if (generation != generation_ || !auth_ || !auth_->currentUser() ||
        QString::fromStdString(auth_->currentUser()->uid) != userId) {
        co_return;
    }
    accountNames_ = names;
    notify();
}

bool UserDataProvider::hasMembershipPermission(const QString& permission) const
{
    // Membership permissions bind collaborators only, so owners and staff get true for any name
    // asked here.
    if (!isCollaborator_) {
        return true;
    }
    // Without a membership the role is empty and the permission list too;
    // collaboratorHasPermission() decides on that.
    const auto role = actingMembership_ ? textOf(*actingMembership_, "role") : std::nullopt;
    return collaboratorHasPermission(role, membershipPermissions(), permission);
}

QStringList UserDataProvider::membershipPermissions() const
{
    return actingMembership_ ? textEntries(actingMembership_->find("permissions")) : QStringList();
}

QString UserDataProvider::accountName(const QString& accountId) const
{
    // The names are tried in this order: the loaded company name, the address of whoever sent the
    // invitation, and the bare id, so there is always something to show.
    if (const QString name = accountNames_.value(accountId); !name.isEmpty()) {
        return name;
    }
    for (const Map& membership : memberships_) {
        if (textOf(membership, "accountId") == accountId) {
            if (const auto inviter = textOf(membership, "invitedByEmail"); inviter && !inviter->isEmpty()) {
                return *inviter;
            }
        }
    }
    return accountId;
}

std::optional<QString> UserDataProvider::actingCompanyName() const
{
    if (isCollaborator_) {
        // Unlike accountName() this offers no substitute: the answer is none until the names have
        // been loaded.
        if (!actingAccountId_ || !accountNames_.contains(*actingAccountId_)) {
            return std::nullopt;
        }
        return accountNames_.value(*actingAccountId_);
    }
    const auto name = userData_ ? textOf(*userData_, "companyName") : std::nullopt;
    if (!name || name->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return name->trimmed();
}

QStringList UserDataProvider::switchableAccountIds() const
{
    QStringList ids;
    // Staff are bound to their employer's account and have nothing to switch to, so the list is
    // empty for them.
    if (isEmployee_ || !userId_) {
        return ids;
    }
    if (hasOwnAccount_) {
        ids.append(*userId_);
    }
    for (const Map& membership : memberships_) {
        // The own id is left out here because it was added above: own account "u1" with
        // memberships "u1" and "a2" gives "u1", "a2", and without an own account just "a2".
        if (const auto account = textOf(membership, "accountId"); account && *account != *userId_) {
            ids.append(*account);
        }
    }
    return ids;
}

void UserDataProvider::resetForAccountChange()
{
    // The old account's client and ids go before the new load starts, so nothing that reads the
    // shared state meanwhile works on the account just left.
    ActingAccount::sessionHttp.reset();
    ActingAccount::headerAccountId.reset();
    ActingAccount::effectiveAccountId.reset();
    ActingAccount::isCollaborator = false;
    try {
        if (clearAccountBoundChoices) {
            clearAccountBoundChoices();
        }
    } catch (const std::exception&) {
        // Each reset is best effort.
    }
}

QCoro::Task<> UserDataProvider::switchAccount(QString accountId)
{
    // The holder's own work, whoever waits for it.
    return scope_.run([this, accountId] { return switchAccountNow(accountId); });
}

QCoro::Task<> UserDataProvider::switchAccountNow(QString accountId)
{
    if (!auth_ || !auth_->currentUser()) {
        co_return;
    }
    const QString uid = QString::fromStdString(auth_->currentUser()->uid);
    // The choice must be stored before the load, because loadOnce() reads it back with
    // savedChoice() to pick the account.
    co_await ActingAccount::saveChoice(uid, accountId);
    // Choosing the account already open does nothing when idle. While a load runs it still starts
    // anew, as that load may have read the former choice.
    if (accountWorkedOn() != accountId || loader_->isRunning()) {
        resetForAccountChange();
        ++generation_; // the running load, if any, is for the old account
        co_await loadUserData();
    }
}

QCoro::Task<> UserDataProvider::updateTemplateReaderOrder(QStringList ids)
{
    if (!effectiveUserId_ || !db_) {
        qCDebug(lcUserData) << "UserDataProvider: cannot update templateReaderOrder — no effectiveUserId";
        co_return;
    }
    // The new order is shown at once, before it is stored. If the write fails it stays on screen
    // and the caller gets the exception.
    templateReaderOrder_ = ids;
    notify();
    firestore::Array entries;
    for (const QString& id : ids) {
        entries.push_back(Value(id.toStdString()));
    }
    Map fields;
    fields.set("templateReaderOrder", Value(std::move(entries)));
    // The order is stored with the account worked on, so for staff and collaborators it goes to
    // that account's document.
    const firestore::DocumentReference document = db_->doc("users/" + effectiveUserId_->toStdString());
    try {
        co_await document.update(std::move(fields));
    } catch (const std::exception& error) {
        qCDebug(lcUserData) << "UserDataProvider: failed to write templateReaderOrder:" << error.what();
        throw;
    }
}

QCoro::Task<MessagingPrefs> UserDataProvider::getMessageChannels()
{
    // Without a session the preferences for "nothing stored" are given, not an error; saving in
    // the same state throws.
    if (!effectiveUserId_ || !db_) {
        co_return MessagingPrefs::stored(std::nullopt);
    }
    try {
        const firestore::DocumentSnapshot snapshot =
            co_await db_->doc("users/" + effectiveUserId_->toStdString()).get(firestore::Source::serverNoStore);
        if (!snapshot.exists()) {
            co_return MessagingPrefs::stored(std::nullopt);
        }
        co_return MessagingPrefs::stored(snapshot.data());
    } catch (const std::exception& error) {
        qCDebug(lcUserData) << "Error loading message channels:" << error.what();
        // A refused read must reach the caller. Other failures, such as a lost connection, answer
        // as if nothing were stored, so a caller cannot tell them from an empty profile.
        if (failureKind(error) == FailureKind::permissionDenied) {
            throw;
        }
        co_return MessagingPrefs::stored(std::nullopt);
    }
}

QCoro::Task<> UserDataProvider::saveMessageChannels(MessagingPrefs prefs)
{
    if (!effectiveUserId_ || !db_) {
        throw Error({"user_data", "not-signed-in"},
                    UserText{texts::errorNotSignedIn(*ScreenTexts(nullptr)).toStdString()});
    }
    Map fields;
    // In an update a dotted name is a path, so just these two entries change and the rest of
    // messagingPreferences stays.
    fields.set("messagingPreferences.channels", Value(prefs.entries()));
    fields.set("messagingPreferences.cascade", Value(prefs.cascade));
    try {
        co_await db_->doc("users/" + effectiveUserId_->toStdString()).update(std::move(fields));
        qCDebug(lcUserData) << "Message channels saved successfully";
    } catch (const std::exception& error) {
        qCDebug(lcUserData) << "Error saving message channels:" << error.what();
        // Logged and passed on, so the caller can tell the person that nothing was saved.
        throw;
    }
}

void UserDataProvider::dispose()
{
    disconnect(provisionedConnection_);
    // Ends the tasks started by this holder and silences notify() from now on; it is not meant to
    // be used again afterwards.
    scope_.cancel();
}

std::optional<Map> UserDataProvider::ownUserDocument(const QString& uid) const
{
    // The document is handed out only when it is surely the person's own: the load has settled
    // without error, it was for this uid, and userData_ is a profile and not a staff record.
    if (!isSettled() || isEmployee_ || errorMessage_ || userId_ != uid || loadedUid_ != uid) {
        return std::nullopt;
    }
    return userData_;
}

void UserDataProvider::applySavedProfile(const Map& saved)
{
    // For staff userData_ is the staff record, so profile fields must not be mixed into it.
    if (isEmployee_ || saved.empty()) {
        return;
    }
    userData_ = merged(userData_, saved);
    // A collaborator's accountData_ describes the acting account, so their own saved fields go
    // into userData_ alone.
    if (!isCollaborator_) {
        accountData_ = merged(accountData_, saved);
    }
    notify();
}

QCoro::Task<std::optional<QString>> UserDataProvider::resolveActingAccountId(QPointer<UserDataProvider> provider)
{
    if (!provider) {
        co_return std::nullopt;
    }
    if (!provider->isSettled()) {
        Completion<void> settled;
        // The completion is captured by the lambda and awaited below, so a load that settles
        // during the wait ends it early.
        const QMetaObject::Connection connection =
            QObject::connect(provider, &UserDataProvider::changed, provider, [provider, settled]() mutable {
                if (provider && provider->isSettled()) {
                    settled.complete();
                }
            });
        try {
            co_await withTimeout(settled.wait(), 3000);
        } catch (const TimeoutError&) {
            // Answer with what is held now.
        }
        // Cut after the wait in both cases, settled or timed out, so later changes no longer reach
        // this completion.
        QObject::disconnect(connection);
        // The provider may have been destroyed during the wait, so the pointer is checked again
        // before use.
        if (!provider) {
            co_return std::nullopt;
        }
    }
    co_return provider->accountWorkedOn();
}

} // namespace merovin
