#pragma once

#include "app/models/location.h"
#include "app/models/location_writes.h"
#include "app/providers/one_shot_holder.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AccountSource;
class AuthedHttp;
class Preferences;

// The account's locations (newest created first), read once per account and again on fetchLocations(), and
// the location this desk stands at, kept in memory and in the preferences. Bound to the signed-in session
// through initialize(): the first binding waits for the session, an account change empties the list, clears
// a desk location of the other account and loads again (the load it supersedes never lands); an account
// unknown for a while (the session reloading) moves nothing. A failed load empties the list. UI thread,
// whole run; every change emits changed().
class LocationsProvider : public OneShotHolder {
    Q_OBJECT
public:
    // Preference keys of the desk location.
    static inline const QString kIdKey = QStringLiteral("currentLocationId");
    static inline const QString kNameKey = QStringLiteral("currentLocationName");
    static inline const QString kAccountKey = QStringLiteral("currentLocationAccountId");
    static inline const QString kAddressKey = QStringLiteral("currentLocationAddress");
    static inline const QString kBusinessLabelKey = QStringLiteral("currentLocationBusinessLabel");
    static inline const QString kLatitudeKey = QStringLiteral("currentLocationLatitude");
    static inline const QString kLongitudeKey = QStringLiteral("currentLocationLongitude");

    ~LocationsProvider() override;

    // Binds to the session and its REST client (none while it has no credentials); cheap to repeat.
    void initialize(AccountSource* account, std::optional<AuthedHttp> http);

    const std::vector<Location>& locations() const { return locations_; }
    std::optional<Location> locationById(const QString& id) const;
    // A load or a write under way (state() tells the load alone).
    bool isLoading() const override { return state() == State::loading || writes_ > 0; }
    // The text of the failed load; none once a load starts again.
    std::optional<QString> error() const;
    // The account the list belongs to (the last one bound).
    const std::optional<QString>& boundAccountId() const { return bound_; }
    // Whether the first load (or the wait for an account) has ended.
    bool hasLoaded() const { return loaded_; }

    const std::optional<QString>& currentLocationId() const { return currentId_; }
    const std::optional<QString>& currentLocationName() const { return currentName_; }
    const std::optional<QString>& currentLocationAccountId() const { return currentAccount_; }
    bool isCurrentLocation(const QString& id) const { return currentId_ && *currentId_ == id; }

    // Loads the list again and completes once a load has ended; a failure is held in failure() and error().
    QCoro::Task<> fetchLocations();
    // Creates a location through the app API for `ownerId`, else the session's account, then reloads.
    QCoro::Task<> addLocation(LocationInput input, std::optional<QString> ownerId = std::nullopt);
    QCoro::Task<> updateLocation(QString id, LocationInput input);
    // Clears the desk location too when it is that one.
    QCoro::Task<> deleteLocation(QString id);
    QCoro::Task<> setCurrentLocation(QString businessLabel, QString address, QString id, QString name);
    QCoro::Task<> clearCurrentLocation();

signals:
    // The desk location's id each time one is loaded or stored; none when it is cleared.
    void currentLocationIdChanged(const std::optional<QString>& id);

protected:
    // Made as a FinalHolder. `db` and `preferences` may be null: loads then fail and the desk location is kept
    // in memory only.
    LocationsProvider(firestore::Firestore* db, std::shared_ptr<Preferences> preferences, QObject* parent = nullptr);

private:
    class Writing;
    struct Read;

    void startLoad(TaskScope& scope) override;
    std::optional<QString> effectiveId() const;
    QCoro::Task<Read> read(bool startUp);
    QCoro::Task<> loadDeskLocation();
    QCoro::Task<> waitForAccount();
    QCoro::Task<> storeDeskLocation(QString businessLabel, QString address, QString id, QString name);

    firestore::Firestore* db_;
    std::shared_ptr<Preferences> preferences_;
    QPointer<AccountSource> account_;
    // The session's REST client; null while it has no credentials.
    std::unique_ptr<const AuthedHttp> http_;
    bool initialized_ = false;
    // The next load is the start-up's: it loads the desk location and waits for the session first.
    bool startUp_ = false;
    std::optional<QString> bound_;
    std::vector<Location> locations_;
    int writes_ = 0;
    bool loaded_ = false;
    // The callers of fetchLocations() waiting for a load to end.
    std::vector<Completion<void>> loadWaits_;
    std::optional<QString> currentId_;
    std::optional<QString> currentName_;
    std::optional<QString> currentAccount_;
    // The start-up's wait for the session, with its limit.
    std::optional<Completion<void>> accountWait_;
    TimerHandle accountWaitLimit_;
};

} // namespace merovin
