#pragma once

#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// The named values handed along with a navigation (none when the navigation carried none).
using NavigationExtra = std::optional<QVariantMap>;

// The application's router: the current location and its extra. Every navigation ("go") and every
// refresh runs the asynchronous redirect first; a newer navigation makes an older redirect's answer void,
// at most 5 redirects follow each other, and a failing redirect goes to /login. Lives for the whole run.
class Router : public QObject {
    Q_OBJECT
public:
    // Gives the location to go to instead, or none to stay; may throw.
    using Redirect = std::function<QCoro::Task<std::optional<QString>>(QString location)>;

    explicit Router(Redirect redirect, QObject* parent = nullptr);
    ~Router() override;

    void go(const QString& location, NavigationExtra extra = std::nullopt);
    // Runs the redirect again for the current location (after a sign-in change).
    void refresh();

    const QString& location() const { return location_; }
    const NavigationExtra& extra() const { return extra_; }
    bool hasLocation() const { return committed_; }

    static constexpr int kRedirectLimit = 5;

signals:
    void locationChanged();

private:
    QCoro::Task<> resolve(QString location, NavigationExtra extra, quint64 generation);
    void commit(const QString& location, NavigationExtra extra);

    Redirect redirect_;
    QString location_ = QStringLiteral("/");
    NavigationExtra extra_;
    bool committed_ = false;
    quint64 generation_ = 0;
    TaskScope scope_{this};
};

} // namespace merovin
