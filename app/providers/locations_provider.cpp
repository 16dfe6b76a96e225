/*
 * Keeps an account's locations and the desk's current location in step with the document store,
 * the app API and the preferences. initialize() binds the account and starts a load; startLoad()
 * runs read() and puts its outcome into the members in one callback, which also releases the
 * callers waiting in fetchLocations(). Adding goes through the API, updating and deleting through
 * the document store, and all three then load the list again instead of patching it. The current
 * location is written to the preferences first, then to the members, then announced. Without a
 * bound account, loads end empty and these writes throw.
 */
#include "app/providers/locations_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/document_fields.h"
#include "app/providers/account_source.h"
#include "app/services/auth/authed_http.h"
#include "app/utils/friendly_error.h"
#include "app/utils/http_text.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences.h"

#include <QSet>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace merovin {

namespace {

// The longest the start-up waits for the session to finish loading.
constexpr qint64 kAccountWaitMs = 10'000;

// How much of an answer's body an error text carries.
constexpr qsizetype kBodyTextLimit = 200;

// Looked up at each call, so an error text uses the locale in force when it is thrown.
std::unique_ptr<AppLocalizations> catalogue()
{
    return lookupAppLocalizations(AppL10n::locale());
}

// Being noreturn, it lets callers use the value they have just checked without an else branch.
[[noreturn]] void throwText(const char* code, const QString& text)
{
    throw Error({"locations", code}, UserText{text.toStdString()});
}

} // namespace

// One load's outcome: the list, or why there is none.
struct LocationsProvider::Read {
    // Filled as the last step of read(), so it is empty when error is set. With both empty the
    // load counts as a success with no locations.
    std::vector<Location> locations;
    std::exception_ptr error;
};

// Counts a write in isLoading() while it runs, also when its caller's scope ends it early.
class LocationsProvider::Writing {
public:
    explicit Writing(LocationsProvider* holder) : holder_(holder)
    {
        ++holder->writes_;
        holder->notify();
    }
    ~Writing()
    {
        // The QPointer turns null when the holder is destroyed, so a write that outlives it
        // touches nothing.
        if (holder_) {
            holder_->writes_ = std::max(0, holder_->writes_ - 1);
            holder_->notify();
        }
    }
    // A copy would count the same write down twice.
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    QPointer<LocationsProvider> holder_;
};

LocationsProvider::LocationsProvider(firestore::Firestore* db, std::shared_ptr<Preferences> preferences,
                                     QObject* parent)
    : OneShotHolder(QStringLiteral("LocationsProvider"), parent), db_(db), preferences_(std::move(preferences))
{
}

LocationsProvider::~LocationsProvider() = default;

std::optional<QString> LocationsProvider::effectiveId() const
{
    return account_ ? account_->effectiveUserId() : std::nullopt;
}

std::optional<QString> LocationsProvider::error() const
{
    if (const std::optional<LoadFailure>& failed = failure()) {
        return failed->text;
    }
    return std::nullopt;
}

std::optional<Location> LocationsProvider::locationById(const QString& id) const
{
    // Returns a copy, which stays valid when the next load replaces the list.
    for (const Location& location : locations_) {
        if (location.id == id) {
            return location;
        }
    }
    return std::nullopt;
}

void LocationsProvider::initialize(AccountSource* account, std::optional<AuthedHttp> http)
{
    account_ = account;
    // addLocation() takes a null http_ to mean that nobody is signed in.
    http_ = http ? std::make_unique<const AuthedHttp>(std::move(*http)) : nullptr;
    // A start-up read may still be waiting on an account source. This binding finds its own
    // already loaded, so it ends that wait through a copy sharing the same completion.
    if (accountWait_ && account_ && !account_->isLoading()) {
        Completion<void>(*accountWait_).complete();
    }
    const std::optional<QString> id = effectiveId();
    // The first binding loads even without an id, because its read also restores the desk's
    // location and waits for the account.
    if (!initialized_) {
        initialized_ = true;
        bound_ = id;
        startUp_ = true;
        reload();
        return;
    }
    // With no id or the same one, the list and bound_ stay; the new source and http_ were already
    // taken over above.
    if (!id || id == bound_) {
        return;
    }
    const std::optional<QString> previous = bound_;
    bound_ = id;
    locations_.clear();
    // Supersedes the load of the other account, which then never lands.
    reload();
    // The desk's location goes when another account was bound before, or when the saved one names
    // a different account. The second case covers a start-up without an id: a location saved for
    // account A is then restored unchecked, and binding B later clears it, while binding A keeps
    // it.
    const bool otherAccount = currentId_ && currentAccount_ && *currentAccount_ != *id;
    if (previous || otherAccount) {
        // Runs in the holder's scope and not in the load's, so a further reload does not cut it
        // short.
        scope().start([this] { return clearCurrentLocation(); });
    }
}

void LocationsProvider::startLoad(TaskScope& scope)
{
    // The flag is used up here, so the start-up steps belong to the first load alone.
    const bool startUp = std::exchange(startUp_, false);
    scope.start([this, startUp] { return read(startUp); },
                [this](Read outcome) {
                    loaded_ = true;
                    if (outcome.error) {
                        locations_.clear();
                        failed(outcome.error);
                    } else {
                        locations_ = std::move(outcome.locations);
                        landed();
                    }
                    // The list is emptied before any wait ends, so a resumed caller that fetches
                    // again adds to a fresh list and not to the one being walked. Failed loads
                    // release their waiters too.
                    for (Completion<void>& ended : std::exchange(loadWaits_, {})) {
                        ended.complete();
                    }
                });
}

QCoro::Task<> LocationsProvider::fetchLocations()
{
    // Ends with the next load that lands, even if that is a later one which superseded this one.
    // It does not throw when the load fails; the reason is then in error().
    const Completion<void> ended;
    // Registered before reload(), so the load's end cannot be missed.
    loadWaits_.push_back(ended);
    reload();
    co_await ended.wait();
}

QCoro::Task<LocationsProvider::Read> LocationsProvider::read(bool startUp)
{
    Read outcome;
    try {
        // The desk's location comes first because the check further down compares currentId_ with
        // the documents found.
        if (startUp) {
            // Runs to its end in the holder's scope, also when a reload supersedes the start-up.
            QCoro::Task<> desk = scope().run([this] { return loadDeskLocation(); });
            co_await std::move(desk);
            co_await waitForAccount();
        }
        // Asked for after the wait, since the account may become known during it.
        const std::optional<QString> account = effectiveId();
        if (!account) {
            co_return outcome;
        }
        if (db_ == nullptr) {
            throw Error({"locations", "no-client"}, "no document store");
        }
        const firestore::QuerySnapshot found = co_await db_->collection("locations")
                                                   .where("userId", "==", account->toStdString())
                                                   .orderBy("created", true)
                                                   .get();
        std::vector<Location> read;
        QSet<QString> ids;
        for (const firestore::DocumentSnapshot& document : found.docs) {
            const QString id = QString::fromStdString(document.id());
            // Collected before parsing, so a current location whose document exists but cannot be
            // read is not taken for deleted. Of three documents with one unreadable, ids holds 3
            // and the list 2.
            ids.insert(id);
            try {
                read.push_back(Location::fromFirestore(document.data(), id));
            } catch (const DocumentFormatError& error) {
                // One unreadable document leaves the others usable.
                qCDebug(lcLocations) << "LocationsProvider: skipped location" << id << error.what();
            }
        }
        qCDebug(lcLocations) << "LocationsProvider: fetched" << read.size() << "locations";
        // Reached after a successful query, so a failed one does not clear the desk's location.
        if (currentId_ && !ids.contains(*currentId_)) {
            qCDebug(lcLocations) << "LocationsProvider: Current location no longer exists, clearing selection";
            // In the holder's scope the clearing runs to its end even if this load is superseded.
            // If it throws, the load fails.
            QCoro::Task<> clearing = scope().run([this] { return clearCurrentLocation(); });
            co_await std::move(clearing);
        } else if (currentId_) {
            qCDebug(lcLocations) << "LocationsProvider: Current location verified:" << currentName_.value_or(QString());
        }
        outcome.locations = std::move(read);
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error fetching locations:" << error.what();
        // Kept as an exception pointer, so the callback in startLoad() gets the original error.
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

QCoro::Task<> LocationsProvider::waitForAccount()
{
    if (!account_ || !account_->isLoading()) {
        co_return;
    }
    // Ends when the session says it has loaded, when a later binding finds it loaded, or at the limit.
    Completion<void> loaded;
    // This copy is what lets initialize() end the wait from outside.
    accountWait_ = loaded;
    const QMetaObject::Connection wait = account_->whenLoaded(this, [loaded]() mutable { loaded.complete(); });
    // At the limit the wait ends normally, and the read goes on with whatever account is known by
    // then.
    accountWaitLimit_ = Clock::instance().singleShot(kAccountWaitMs, [loaded]() mutable { loaded.complete(); });
    // The same clean-up follows whether the wait returns or throws, so the connection, the timer
    // and accountWait_ are gone in both cases.
    try {
        co_await loaded.wait();
    } catch (...) {
        QObject::disconnect(wait);
        accountWaitLimit_.cancel();
        accountWait_.reset();
        throw;
    }
    QObject::disconnect(wait);
    accountWaitLimit_.cancel();
    accountWait_.reset();
}

QCoro::Task<> LocationsProvider::loadDeskLocation()
{
    if (!preferences_) {
        co_return;
    }
    try {
        const std::optional<QString> id = preferences_->getString(kIdKey);
        const std::optional<QString> name = preferences_->getString(kNameKey);
        const std::optional<QString> account = preferences_->getString(kAccountKey);
        // An id without a name, or a name without an id, counts as nothing saved.
        if (!id || !name) {
            qCDebug(lcLocations) << "LocationsProvider: No current location found in preferences";
            co_return;
        }
        // Compared when both accounts are known; otherwise the location is restored, and
        // initialize() compares again at a later binding.
        if (account && bound_ && *account != *bound_) {
            qCDebug(lcLocations) << "LocationsProvider: Saved location belongs to another account, clearing it";
            co_await clearCurrentLocation();
            co_return;
        }
        currentId_ = id;
        currentName_ = name;
        currentAccount_ = account;
        qCDebug(lcLocations) << "LocationsProvider: Loaded current location from prefs:" << *name << "(ID:" << *id
                             << ")";
        emit currentLocationIdChanged(currentId_);
        notify();
    } catch (const std::exception& error) {
        // Logged and not passed on, so unreadable preferences do not keep the locations from
        // loading.
        qCDebug(lcLocations) << "LocationsProvider: Error loading current location from preferences:" << error.what();
    }
}

QCoro::Task<> LocationsProvider::addLocation(LocationInput input, std::optional<QString> ownerId)
{
    // A given owner takes precedence over the bound account.
    const std::optional<QString> owner = ownerId ? ownerId : effectiveId();
    if (!owner) {
        throwText("no-account", catalogue()->errorAccountNotLoaded());
    }
    // A named object, since a temporary would end at once. It lives until the coroutine ends, so
    // isLoading() also covers the fetch after the write.
    const Writing writing(this);
    try {
        const Json body = addLocationBody(input, *owner, Clock::instance().nowMs());
        if (!http_) {
            throwText("not-signed-in", catalogue()->errorNotSignedIn());
        }
        // A copy, because initialize() may replace http_ while the request runs.
        const AuthedHttp http = *http_;
        const HttpResponse response = co_await http.post(QStringLiteral("/locations"), body);
        if (response.status != 200 && response.status != 201) {
            throwText("add-failed", catalogue()->requestFailedWithDetail(response.status,
                                                                         utf8Body(response.body).left(kBodyTextLimit)));
        }
        // A failed fetch does not turn the finished add into an error, because fetchLocations()
        // does not pass load failures on.
        co_await fetchLocations();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error adding location:" << error.what();
        throw;
    }
}

QCoro::Task<> LocationsProvider::updateLocation(QString id, LocationInput input)
{
    const std::optional<QString> account = effectiveId();
    if (!account) {
        throwText("no-account", catalogue()->errorAccountNotLoaded());
    }
    const Writing writing(this);
    try {
        if (db_ == nullptr) {
            throw Error({"locations", "no-client"}, "no document store");
        }
        firestore::Map fields = locationUpdateFields(input, *account, Clock::instance().nowMs());
        co_await db_->collection("locations").doc(id.toStdString()).update(std::move(fields));
        // The preferences hold their own copy of the name, label and address, which would
        // otherwise keep the old values.
        if (isCurrentLocation(id)) {
            // Absent values become empty strings, which storeDeskLocation() takes as a reason to
            // remove their keys.
            QString label = input.businessLocationLabel.value_or(QString());
            QString address = input.address.value_or(QString());
            co_await storeDeskLocation(std::move(label), std::move(address), id, input.name);
        }
        co_await fetchLocations();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error updating location:" << error.what();
        throw;
    }
}

QCoro::Task<> LocationsProvider::deleteLocation(QString id)
{
    const std::optional<QString> account = effectiveId();
    if (!account) {
        throwText("no-account", catalogue()->errorAccountNotLoaded());
    }
    const Writing writing(this);
    try {
        if (db_ == nullptr) {
            throw Error({"locations", "no-client"}, "no document store");
        }
        co_await db_->collection("locations").doc(id.toStdString()).remove();
        // Cleared only once the location is gone: a failed delete keeps the desk where it was.
        if (isCurrentLocation(id)) {
            co_await clearCurrentLocation();
        }
        co_await fetchLocations();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error deleting location:" << error.what();
        throw;
    }
}

QCoro::Task<> LocationsProvider::setCurrentLocation(QString businessLabel, QString address, QString id, QString name)
{
    co_await storeDeskLocation(std::move(businessLabel), std::move(address), std::move(id), std::move(name));
}

QCoro::Task<> LocationsProvider::storeDeskLocation(QString businessLabel, QString address, QString id, QString name)
{
    // Read before the first await, so the preferences and currentAccount_ get the same account
    // even if the binding changes meanwhile.
    const std::optional<QString> account = effectiveId();
    try {
        // Without preferences the choice is held in memory for as long as this object lives.
        if (preferences_) {
            co_await preferences_->setString(kIdKey, id);
            co_await preferences_->setString(kNameKey, name);
            if (account) {
                co_await preferences_->setString(kAccountKey, *account);
            } else {
                // Absent values are removed and not skipped. Going from a location with an address
                // to one without would otherwise leave the old address beside the new id.
                co_await preferences_->remove(kAccountKey);
            }
            if (!address.isEmpty()) {
                co_await preferences_->setString(kAddressKey, address);
            } else {
                co_await preferences_->remove(kAddressKey);
            }
            if (!businessLabel.isEmpty()) {
                co_await preferences_->setString(kBusinessLabelKey, businessLabel);
            } else {
                co_await preferences_->remove(kBusinessLabelKey);
            }
            // No coordinates are passed in, and saved ones could belong to the location chosen
            // before.
            co_await preferences_->remove(kLatitudeKey);
            co_await preferences_->remove(kLongitudeKey);
        }
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error setting current location:" << error.what();
        throwText("set-current-failed", catalogue()->failedToSetCurrentLocation(friendlyErrorMessage(error)));
    }
    // Reached after the preference writes have succeeded, so a failure leaves the members as they
    // were and emits nothing.
    currentId_ = id;
    currentName_ = name;
    currentAccount_ = account;
    qCDebug(lcLocations) << "LocationsProvider: Successfully set current location:" << name << "(ID:" << id << ")";
    emit currentLocationIdChanged(currentId_);
    notify();
}

QCoro::Task<> LocationsProvider::clearCurrentLocation()
{
    try {
        if (preferences_) {
            // Covers every key that storeDeskLocation() writes, together with the two coordinates.
            for (const QString& key :
                 {kIdKey, kNameKey, kAddressKey, kBusinessLabelKey, kAccountKey, kLatitudeKey, kLongitudeKey}) {
                co_await preferences_->remove(key);
            }
        }
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error clearing current location:" << error.what();
        throwText("clear-current-failed", catalogue()->failedToClearCurrentLocation(friendlyErrorMessage(error)));
    }
    // As when storing, the members change after the preferences, so a failed removal keeps the
    // location current in memory.
    currentId_.reset();
    currentName_.reset();
    currentAccount_.reset();
    qCDebug(lcLocations) << "LocationsProvider: Successfully cleared current location";
    emit currentLocationIdChanged(std::nullopt);
    notify();
}

} // namespace merovin
