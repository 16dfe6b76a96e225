/*
 * Settles a requested location by asking the redirect function until it has no objection, then
 * commits it and emits locationChanged. Each go call takes a new generation number, and a resolve
 * that finds a newer one gives up without committing.
 */
#include "app/navigation/router/router.h"

#include "app/log/log_categories.h"
#include "app/navigation/router/route_table.h"
#include "app/utils/exception_text.h"

#include <QDebug>

namespace merovin {

Router::Router(Redirect redirect, QObject* parent) : QObject(parent), redirect_(std::move(redirect))
{
}

Router::~Router() = default;

void Router::go(const QString& location, NavigationExtra extra)
{
    const quint64 generation = ++generation_;
    // The router's own task, whoever navigates: the page asking may go with the navigation.
    scope_.start([this, location, extra, generation] { return resolve(location, extra, generation); });
}

void Router::refresh()
{
    // Asks the redirect again for the committed location; listeners are notified even if it stays
    // the same.
    go(location_, extra_);
}

QCoro::Task<> Router::resolve(QString location, NavigationExtra extra, quint64 generation)
{
    for (int redirects = 0; redirects <= kRedirectLimit; ++redirects) {
        std::optional<QString> target;
        try {
            target = co_await redirect_(location);
        } catch (const std::exception&) {
            qCDebug(lcRouter).noquote() << "redirect failed for " + location + ": " +
                                               exceptionText(std::current_exception());
            target = QStringLiteral("/login");
            // A failure at "/login" itself clears the target, so login can be committed instead of
            // looping.
            if (location == *target) {
                target.reset();
            }
        }
        // Checked after the wait, where another go may have run: generation 4 stops here once 5
        // exists.
        if (generation != generation_) {
            co_return; // a newer navigation decides
        }
        if (!target) {
            // An older address forwards to its current one.
            const auto match = matchRoute(location);
            if (match && match->entry->redirectTo) {
                target = *match->entry->redirectTo;
            }
        }
        if (!target) {
            commit(location, std::move(extra));
            co_return;
        }
        location = *target;
        // The extra belonged to the location first asked for, so a redirected page does not
        // receive it.
        extra.reset();
    }
    qCDebug(lcRouter).noquote() << "too many redirects, staying at " + location;
    // Commits the last target reached, though the redirect function has not been asked about it.
    commit(location, std::move(extra));
}

void Router::commit(const QString& location, NavigationExtra extra)
{
    location_ = location;
    extra_ = std::move(extra);
    committed_ = true;
    emit locationChanged();
}

} // namespace merovin
