#pragma once

#include "app/models/messaging_prefs.h"
#include "app/providers/session_kind.h"

#include "app/models/nfc_reader_key.h"
#include "app/utils/queued_loader.h"
#include "platform/async/completion.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::auth {
class FirebaseAuth;
struct AuthUser;
} // namespace merovin::auth
namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AuthedHttp;
class CloudClients;

// The kind of the signed-in session.

// The one state of the signed-in person: who they are (owner, employee through a staff record, collaborator
// through a team membership), the account worked on, its credentials (held in memory only: documents that
// carry keys are read through a client without a disk cache, and no key reaches a log), memberships with
// their permissions and the person's REST client. Follows the identity client's sign-in state; loads run
// one at a time and each carries a generation, so a load overtaken by a sign-out or an account switch writes
// nothing. Emits changed() on every change. UI thread only; lives for the run.
class UserDataProvider : public QObject {
    Q_OBJECT

public:
    // Follows the clients' Firebase app when it is initialized; documents that carry keys are read through a
    // document store client of its own without disk cache.
    explicit UserDataProvider(std::shared_ptr<CloudClients> clients, QObject* parent = nullptr);
    ~UserDataProvider() override;

    QCoro::Task<> loadUserData();
    void clear();

    // State.
    bool isSignedIn() const;
    SessionKind sessionKind() const;
    // Loaded, not loading, no error: the router may move on.
    bool isSettled() const { return loadStarted_ && !isLoading_; }
    const std::optional<QString>& userId() const { return userId_; }
    const std::optional<QString>& effectiveUserId() const { return effectiveUserId_; }
    // The account worked on: the acting account of a collaborator, else effectiveUserId.
    std::optional<QString> accountWorkedOn() const;
    const std::optional<QString>& apiKey() const { return apiKey_; }
    const std::optional<QString>& privateKeyPem() const { return privateKeyPem_; }
    const std::optional<QString>& privateKeyHex() const { return privateKeyHex_; }
    const std::optional<NfcReaderKey>& readerKey() const { return readerKey_; }
    const std::optional<QString>& smartTapCollectorId() const { return smartTapCollectorId_; }
    int smartTapKeyVersion() const { return smartTapKeyVersion_; }
    const std::optional<firestore::Map>& userData() const { return userData_; }
    // The users document of `uid` as the last load read it, for that person's own session; none otherwise.
    std::optional<firestore::Map> ownUserDocument(const QString& uid) const;
    // The account document, else userData.
    const std::optional<firestore::Map>& accountData() const { return accountData_ ? accountData_ : userData_; }
    // Whether the last load read the document of the account worked on (a team member's role may not).
    bool hasAccountDocument() const { return accountData_.has_value() && (!isCollaborator_ || actingDocumentRead_); }
    // The country of the business worked on: the account document's `country`. A team member whose role may not
    // read that document has it from its membership record (`accountCountry`, put there by the back end).
    std::optional<QString> businessCountry() const;
    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    bool isEmployee() const { return isEmployee_; }
    bool isCollaborator() const { return isCollaborator_; }
    bool loadStarted() const { return loadStarted_; }
    const std::optional<QString>& loadedUid() const { return loadedUid_; }
    // Whether a load for `uid` ran or runs (nothing since has forgotten it).
    bool loadRanOrRunsFor(const QString& uid) const { return loadStarted_ && loadedUid_ == uid; }
    const std::optional<QString>& customDomain() const { return customDomain_; }
    QStringList templateReaderOrder() const { return templateReaderOrder_; }
    const std::optional<QString>& actingAccountId() const { return actingAccountId_; }
    const std::optional<firestore::Map>& actingMembership() const { return actingMembership_; }
    const std::vector<firestore::Map>& memberships() const { return memberships_; }
    bool hasOwnAccount() const { return hasOwnAccount_; }
    const QMap<QString, QString>& accountNames() const { return accountNames_; }
    // A new client on every call; none without credentials for the app REST API.
    std::optional<AuthedHttp> authedHttp() const;
    // The clients this holder follows (for screens handed the holder); may be null.
    const std::shared_ptr<CloudClients>& clients() const { return clients_; }
    // Who the holder's clients have signed in; none while signed out or without clients.
    std::optional<auth::AuthUser> signedInUser() const;
    // Writes the signed-in person's name to their user document and their sign-in profile; fails with a
    // "user_data/not-signed-in" error when nobody is signed in. The task keeps what it uses.
    static QCoro::Task<> writeProfileName(std::shared_ptr<CloudClients> clients, QString name);
    // Marks the signed-in person's user document for deletion (accountDeletionRequested and its time); fails as
    // writeProfileName when nobody is signed in.
    static QCoro::Task<> writeDeletionRequest(std::shared_ptr<CloudClients> clients);
    // Signs the person of the holder's clients out; nothing without a holder.
    static QCoro::Task<> signOut(QPointer<UserDataProvider> holder);

    // Team permissions.
    bool hasMembershipPermission(const QString& permission) const;
    QStringList membershipPermissions() const;
    QString accountName(const QString& accountId) const;
    std::optional<QString> actingCompanyName() const;
    QStringList switchableAccountIds() const;
    // Saves the choice and loads the account (the holder's own work: it ends only when the holder goes).
    QCoro::Task<> switchAccount(QString accountId);
    // Puts the account globals back and forgets the desk's account-bound choices; failures are ignored.
    static void resetForAccountChange();

    // Account preferences in the account worked on's users document.
    QCoro::Task<> updateTemplateReaderOrder(QStringList ids);
    // The stored channels and cascade flag of one fresh read, else the defaults; fails only when the rules
    // refuse the read (a team member's role).
    QCoro::Task<MessagingPrefs> getMessageChannels();
    // Writes the channels in list order (the kept entries after them) and the cascade flag; fails when
    // signed out or the write fails (the document must exist).
    QCoro::Task<> saveMessageChannels(MessagingPrefs prefs);
    // Stops following profile provisioning and ends the holder's own tasks; it announces nothing more.
    void dispose();
    void applySavedProfile(const firestore::Map& saved);

    // Replaceable: the reader key of an owner's client (none on any failure), and the forgetting of the desk's
    // account-bound choices (default template, current location) on an account switch.
    static std::function<QCoro::Task<std::optional<NfcReaderKey>>(AuthedHttp)> fetchReaderKey;
    static std::function<void()> clearAccountBoundChoices;

    // The answer the router waits for: the acting account when settled, else after the next settling
    // (at most 3 s), with whatever is held then.
    static QCoro::Task<std::optional<QString>> resolveActingAccountId(QPointer<UserDataProvider> provider);

signals:
    void changed();

private:
    // One load of the session, in named steps: each step reads or takes what was read; loadOnce writes only
    // while it is current.
    QCoro::Task<> loadOnce();
    void resetSession();
    void noteStaffRecords(const QString& email, bool mayMatchStaff,
                          const std::vector<firestore::DocumentSnapshot>& records) const;
    // Whether the person's own account wins over `staff`, their staff record (logged either way).
    QCoro::Task<bool> ownAccountWins(firestore::Firestore* reader, firestore::DocumentSnapshot staff, QString uid,
                                     Completion<firestore::DocumentSnapshot> ownRead);
    // Each throws what fails the load.
    void takeOwnProfile(const firestore::DocumentSnapshot& own, const QString& uid);
    void takeStaffRecord(const firestore::DocumentSnapshot& staff);
    void takeEmployerProfile(const firestore::DocumentSnapshot& employer);
    void takeActingAccount(const QString& uid, const std::optional<QString>& savedChoice);
    // Ends the load: the session's values for the services without the holder.
    void publishSession();
    QCoro::Task<> switchAccountNow(QString accountId);
    QCoro::Task<> loadAccountNames(quint64 generation, QString userId, std::optional<QString> ownCompanyName);
    void onAuthStateChanged();
    void onProfileProvisioned(const QString& uid);
    // Whether the last load took `uid`'s own users document as the person's profile.
    bool holdsOwnProfileOf(const QString& uid) const;
    // At the end of a load for `uid`: the reload a provisioning during it asked for, unless the load found
    // the profile.
    void reloadIfProvisionedUnseen(const QString& uid);
    void clearCredentials();
    void extractApiCredentials(const firestore::Map& document);
    void record(const QString& line) const;
    void notify();
    firestore::Firestore* keyReader() const;

    std::shared_ptr<CloudClients> clients_;
    auth::FirebaseAuth* auth_ = nullptr;
    firestore::Firestore* db_ = nullptr;
    std::shared_ptr<firestore::Firestore> keyReader_;

    std::optional<QString> userId_;
    std::optional<QString> effectiveUserId_;
    std::optional<QString> apiKey_;
    std::optional<QString> privateKeyPem_;
    std::optional<QString> privateKeyHex_;
    std::optional<NfcReaderKey> readerKey_;
    std::optional<QString> smartTapCollectorId_;
    int smartTapKeyVersion_ = 1;
    std::optional<firestore::Map> userData_;
    std::optional<firestore::Map> accountData_;
    // A collaborator's load read the acting account's document.
    bool actingDocumentRead_ = false;
    bool isLoading_ = false;
    std::optional<QString> errorMessage_;
    bool isEmployee_ = false;
    bool loadStarted_ = false;
    std::optional<QString> loadedUid_;
    // The person announced as provisioned while a load for them ran.
    std::optional<QString> provisionedDuringLoad_;
    std::optional<QString> customDomain_;
    QStringList templateReaderOrder_;
    bool isCollaborator_ = false;
    std::optional<QString> actingAccountId_;
    std::optional<firestore::Map> actingMembership_;
    std::vector<firestore::Map> memberships_;
    bool hasOwnAccount_ = false;
    QMap<QString, QString> accountNames_;
    std::unique_ptr<QueuedLoader> loader_;
    // Bumped by clear and by an account switch: a load of an older generation writes nothing.
    quint64 generation_ = 0;
    QMetaObject::Connection provisionedConnection_;
    TaskScope scope_{this};
};

} // namespace merovin
