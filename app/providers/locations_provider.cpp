#include "app/providers/locations_provider.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/document_fields.h"
#include "app/providers/account_source.h"
#include "app/utils/friendly_error.h"
#include "app/utils/http_text.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/errors/error.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/firebase/firestore/snapshots.h"
#include "platform/prefs/preferences.h"

#include <QSet>
#include <stdexcept>

namespace merovin {

namespace {

// The longest the start-up waits for the session to finish loading.
constexpr qint64 kAccountWaitMs = 10'000;

// How much of an answer's body an error text carries.
constexpr qsizetype kBodyTextLimit = 200;

std::unique_ptr<AppLocalizations> catalogue()
{
    return lookupAppLocalizations(AppL10n::locale());
}

[[noreturn]] void throwText(const char* code, const QString& text)
{
    throw Error({"locations", code}, text.toStdString());
}

} // namespace

LocationsProvider::LocationsProvider(firestore::Firestore* db, std::shared_ptr<Preferences> preferences,
                                     QObject* parent)
    : QObject(parent), db_(db), preferences_(std::move(preferences))
{
}

LocationsProvider::~LocationsProvider() = default;

std::optional<QString> LocationsProvider::effectiveId() const
{
    return account_ ? account_->effectiveUserId() : std::nullopt;
}

bool LocationsProvider::boundElsewhere(const QString& account) const
{
    return bound_ && *bound_ != account;
}

std::optional<Location> LocationsProvider::locationById(const QString& id) const
{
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
    http_ = std::move(http);
    if (accountWait_ && account_ && !account_->isLoading()) {
        Completion<void>(*accountWait_).complete();
    }
    const std::optional<QString> id = effectiveId();
    if (!initialized_) {
        initialized_ = true;
        bound_ = id;
        scope_.start([this] { return startUp(); });
        return;
    }
    if (!id || id == bound_) {
        return;
    }
    const std::optional<QString> previous = bound_;
    bound_ = id;
    locations_.clear();
    error_.reset();
    emit changed();
    const bool otherAccount = currentId_ && currentAccount_ && *currentAccount_ != *id;
    if (previous || otherAccount) {
        scope_.start([this] { return clearCurrentLocation(); });
    }
    scope_.start([this] { return fetchLocations(); });
}

QCoro::Task<> LocationsProvider::startUp()
{
    co_await loadDeskLocation();
    co_await waitForAccount();
    if (!effectiveId()) {
        locations_.clear();
        loaded_ = true;
        emit changed();
        co_return;
    }
    co_await fetchLocations();
}

QCoro::Task<> LocationsProvider::waitForAccount()
{
    if (!account_ || !account_->isLoading()) {
        co_return;
    }
    // Ends when the session says it has loaded, when a later binding finds it loaded, or at the limit.
    Completion<void> loaded;
    accountWait_ = loaded;
    const QMetaObject::Connection wait = account_->whenLoaded(this, [loaded]() mutable { loaded.complete(); });
    accountWaitLimit_ = Clock::instance().singleShot(kAccountWaitMs, [loaded]() mutable { loaded.complete(); });
    try {
        co_await loaded.wait();
    } catch (...) {
        QObject::disconnect(wait);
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
        if (!id || !name) {
            qCDebug(lcLocations) << "LocationsProvider: No current location found in preferences";
            co_return;
        }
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
        emit changed();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error loading current location from preferences:" << error.what();
    }
}

void LocationsProvider::beginBusy()
{
    ++busy_;
    emit changed();
}

void LocationsProvider::endBusy()
{
    busy_ = std::max(0, busy_ - 1);
    emit changed();
}

QCoro::Task<> LocationsProvider::fetchLocations()
{
    const std::optional<QString> account = effectiveId();
    if (!account) {
        locations_.clear();
        emit changed();
        co_return;
    }
    beginBusy();
    try {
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
            ids.insert(id);
            try {
                read.push_back(Location::fromFirestore(document.data(), id));
            } catch (const DocumentFormatError& error) {
                // One unreadable document leaves the others usable.
                qCDebug(lcLocations) << "LocationsProvider: skipped location" << id << error.what();
            }
        }
        if (boundElsewhere(*account)) {
            // The account changed meanwhile: its own fetch fills the list.
            endBusy();
            co_return;
        }
        locations_ = std::move(read);
        error_.reset();
        loaded_ = true;
        qCDebug(lcLocations) << "LocationsProvider: fetched" << locations_.size() << "locations";
        if (currentId_ && !ids.contains(*currentId_)) {
            qCDebug(lcLocations) << "LocationsProvider: Current location no longer exists, clearing selection";
            co_await clearCurrentLocation();
        } else if (currentId_) {
            qCDebug(lcLocations) << "LocationsProvider: Current location verified:" << currentName_.value_or(QString());
        }
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error fetching locations:" << error.what();
        if (!boundElsewhere(*account)) {
            locations_.clear();
            error_ = friendlyErrorMessage(error);
            loaded_ = true;
        }
    }
    endBusy();
}

QCoro::Task<> LocationsProvider::addLocation(LocationInput input, std::optional<QString> ownerId)
{
    const std::optional<QString> owner = ownerId ? ownerId : effectiveId();
    if (!owner) {
        throwText("no-account", catalogue()->errorAccountNotLoaded());
    }
    beginBusy();
    try {
        const Json body = addLocationBody(input, *owner, Clock::instance().nowMs());
        if (!http_) {
            throwText("not-signed-in", catalogue()->errorNotSignedIn());
        }
        const HttpResponse response = co_await http_->post(QStringLiteral("/locations"), body);
        if (response.status != 200 && response.status != 201) {
            throwText("add-failed", catalogue()->requestFailedWithDetail(response.status,
                                                                         utf8Body(response.body).left(kBodyTextLimit)));
        }
        co_await fetchLocations();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error adding location:" << error.what();
        endBusy();
        throw;
    }
    endBusy();
}

QCoro::Task<> LocationsProvider::updateLocation(QString id, LocationInput input)
{
    const std::optional<QString> account = effectiveId();
    if (!account) {
        throwText("no-account", catalogue()->errorAccountNotLoaded());
    }
    beginBusy();
    try {
        if (db_ == nullptr) {
            throw Error({"locations", "no-client"}, "no document store");
        }
        firestore::Map fields = locationUpdateFields(input, *account, Clock::instance().nowMs());
        co_await db_->collection("locations").doc(id.toStdString()).update(std::move(fields));
        if (isCurrentLocation(id)) {
            QString label = input.businessLocationLabel.value_or(QString());
            QString address = input.address.value_or(QString());
            co_await storeDeskLocation(std::move(label), std::move(address), id, input.name);
        }
        co_await fetchLocations();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error updating location:" << error.what();
        endBusy();
        throw;
    }
    endBusy();
}

QCoro::Task<> LocationsProvider::deleteLocation(QString id)
{
    const std::optional<QString> account = effectiveId();
    if (!account) {
        throwText("no-account", catalogue()->errorAccountNotLoaded());
    }
    beginBusy();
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
        endBusy();
        throw;
    }
    endBusy();
}

QCoro::Task<> LocationsProvider::setCurrentLocation(QString businessLabel, QString address, QString id, QString name)
{
    co_await storeDeskLocation(std::move(businessLabel), std::move(address), std::move(id), std::move(name));
}

QCoro::Task<> LocationsProvider::storeDeskLocation(QString businessLabel, QString address, QString id, QString name)
{
    const std::optional<QString> account = effectiveId();
    try {
        if (preferences_) {
            co_await preferences_->setString(kIdKey, id);
            co_await preferences_->setString(kNameKey, name);
            if (account) {
                co_await preferences_->setString(kAccountKey, *account);
            } else {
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
            co_await preferences_->remove(kLatitudeKey);
            co_await preferences_->remove(kLongitudeKey);
        }
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error setting current location:" << error.what();
        throwText("set-current-failed", catalogue()->failedToSetCurrentLocation(friendlyErrorMessage(error)));
    }
    currentId_ = id;
    currentName_ = name;
    currentAccount_ = account;
    qCDebug(lcLocations) << "LocationsProvider: Successfully set current location:" << name << "(ID:" << id << ")";
    emit currentLocationIdChanged(currentId_);
    emit changed();
}

QCoro::Task<> LocationsProvider::clearCurrentLocation()
{
    try {
        if (preferences_) {
            for (const QString& key :
                 {kIdKey, kNameKey, kAddressKey, kBusinessLabelKey, kAccountKey, kLatitudeKey, kLongitudeKey}) {
                co_await preferences_->remove(key);
            }
        }
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationsProvider: Error clearing current location:" << error.what();
        throwText("clear-current-failed", catalogue()->failedToClearCurrentLocation(friendlyErrorMessage(error)));
    }
    currentId_.reset();
    currentName_.reset();
    currentAccount_.reset();
    qCDebug(lcLocations) << "LocationsProvider: Successfully cleared current location";
    emit currentLocationIdChanged(std::nullopt);
    emit changed();
}

} // namespace merovin
