#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace merovin {

class Clock;
class CloudClients;
class GeolocationSource;
class GlobalTemplateProvider;
class MembershipPlansProvider;
class NetworkProvider;
class NotificationFacility;
class PassUpdateRelay;
class Preferences;
class ReaderHook;
class ScanAnswerPresenter;
class Router;
class SignInState;
class TemplatesProvider;
class TrayFacility;
class WindowControl;

// The long-lived state holders of the run, found from any widget below the root view with
// AppContext::of(widget). Holders are declared in their provision order and created at first use;
// holders bound to the signed-in user are initialised when made and again, in place, whenever the user
// data notifies. No holder is dropped before the context.
class AppContext : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QObject*(AppContext&)>;
    using Initializer = std::function<void(QObject* holder, const SignInState& user)>;

    explicit AppContext(QObject* parent = nullptr);
    ~AppContext() override;

    // Adds a holder at the end of the order; `initialize` binds it to the signed-in user.
    void declare(const QString& name, Factory create, Initializer initialize = {});
    QStringList declaredNames() const;
    // The holder, made now when it does not exist yet; null for an undeclared name.
    QObject* holder(const QString& name);
    bool exists(const QString& name) const;
    template <typename T>
    T* holderAs(const QString& name)
    {
        return qobject_cast<T*>(holder(name));
    }

    NetworkProvider* network();
    ReaderHook* reader();
    SignInState* signIn();
    TemplatesProvider* templates();
    MembershipPlansProvider* membershipPlans();
    GlobalTemplateProvider* templateSelection();

    // Services of the run (not owned unless noted).
    std::shared_ptr<Preferences> preferences;
    // The back-end clients of the run (made by the start-up).
    std::shared_ptr<CloudClients> clients;
    WindowControl* window = nullptr;
    TrayFacility* tray = nullptr;
    NotificationFacility* notifications = nullptr;
    Clock* clock = nullptr;
    Router* router = nullptr;
    // Sleep prevention of the reader's power management; absent ones are skipped.
    std::function<void()> preventSleep;
    std::function<void()> disableUsbSelectiveSuspend;
    // Whether the account has door terminals or cameras.
    std::function<bool()> hasDoorsOrCameras;
    // Shows the answer to a card read; none: the kit's toast.
    std::shared_ptr<ScanAnswerPresenter> scanAnswerPresenter;
    // The pass updates of taps, kept until the pass API has them; none: sent once, as they are.
    std::shared_ptr<PassUpdateRelay> passUpdates;
    // The position source of the location steps; none: the system's, made at the first use.
    std::shared_ptr<GeolocationSource> geolocation;

    // Makes the context reachable from `root` and everything below it.
    void attach(QWidget* root);
    static AppContext* of(const QWidget* widget);

private:
    struct Slot {
        QString name;
        Factory create;
        Initializer initialize;
        QPointer<QObject> instance;
    };
    Slot* find(const QString& name);
    void reinitializeBoundHolders();

    std::vector<Slot> slots_;
    bool userBound_ = false;
};

} // namespace merovin
