/*
 * Decides what a social connect control shows and does, using nothing but the connection's status
 * and the arguments. controlFor picks the kind of control; subtitle, actionLabel and action fill
 * in a row, and runFor turns the chosen action into a callback. The three row functions look at
 * expiry first, then at a pending page selection, then at whether the account is connected, so a
 * change to that order in one of them has to be weighed against the others.
 */
#include "app/widgets/ai_connect/meta_connect_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"

#include <QTextBoundaryFinder>

namespace merovin::meta_connect {

// Walks the map comparing provider names and returns a copy of the first match, so the result does
// not depend on the map's lifetime.
std::optional<MetaConnection> connectionOf(const MetaConnectionMap& map, AiDraftSource source)
{
    for (const auto& [provider, connection] : map) {
        if (provider == aiDraftSourceName(source)) {
            return connection;
        }
    }
    return std::nullopt;
}

Control controlFor(const std::optional<MetaConnection>& connection)
{
    if (!connection || !connection->configured) {
        return Control::none;
    }
    // An expired connection keeps its row even when it no longer counts as connected, so that the
    // row can offer to reconnect.
    return connection->connected || connection->expired ? Control::connectionRow : Control::connectButton;
}

bool usable(const MetaConnection& connection)
{
    return connection.connected && !connection.expired && !connection.needsSelection;
}

// A non-empty username wins. With nameEvenWhenEmpty the result then always holds a value, possibly
// an empty string; without it an empty name counts as missing and the caller can supply a
// fallback.
std::optional<QString> identity(const MetaConnection& connection, bool nameEvenWhenEmpty)
{
    if (connection.username && !connection.username->isEmpty()) {
        return QStringLiteral("@") + *connection.username;
    }
    if (nameEvenWhenEmpty) {
        return connection.accountName.value_or(QString());
    }
    if (connection.accountName && !connection.accountName->isEmpty()) {
        return connection.accountName;
    }
    return std::nullopt;
}

QString subtitle(const AppLocalizations& texts, const MetaConnection& connection, bool designer)
{
    if (connection.expired) {
        return texts::wizardAiConnectionExpired(texts);
    }
    if (connection.needsSelection) {
        return texts::wizardAiPagesAvailable(texts, static_cast<qint64>(connection.pages.size()));
    }
    if (!connection.connected) {
        return texts::wizardAiReadProfile(texts);
    }
    // The general "connected" text appears only when designer is false and both username and name
    // are missing or empty.
    return identity(connection, designer).value_or(texts::connected(texts));
}

QString actionLabel(const AppLocalizations& texts, const MetaConnection& connection)
{
    if (connection.expired) {
        return texts::wizardAiReconnect(texts);
    }
    if (connection.needsSelection) {
        return texts::wizardAiChoosePage(texts);
    }
    return connection.connected ? texts::wizardAiDesignFromThis(texts) : texts::wizardAiConnect(texts);
}

RowAction action(const MetaConnection& connection, bool busy, bool canChoosePage)
{
    // Busy is tested before any state, so a row has no action while work is under way.
    if (busy) {
        return RowAction::none;
    }
    if (connection.expired) {
        return RowAction::connect;
    }
    if (connection.needsSelection && canChoosePage) {
        return RowAction::choosePage;
    }
    // A connection still waiting for a page gets here when canChoosePage is false; it is not
    // usable, so the action is connect.
    return usable(connection) ? RowAction::use : RowAction::connect;
}

std::function<void()> runFor(RowAction action, std::function<void()> connect, std::function<void()> choosePage,
                             std::function<void()> use)
{
    switch (action) {
    case RowAction::connect:
        return connect;
    case RowAction::choosePage:
        return choosePage;
    case RowAction::use:
        return use;
    case RowAction::none:
        break;
    }
    // The result is an empty function, which throws std::bad_function_call when invoked, so test
    // it before calling.
    return {};
}

QString initialOf(const QString& name)
{
    QString rest = name;
    const qsizetype at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        rest.remove(at, 1);
    }
    if (rest.isEmpty()) {
        return QStringLiteral("?");
    }
    // Cutting at a grapheme boundary keeps a surrogate pair or a letter with combining accents
    // whole. "@anna" becomes "anna" and gives "A".
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, rest);
    const qsizetype end = graphemes.toNextBoundary();
    return rest.left(end > 0 ? end : 1).toUpper();
}

} // namespace merovin::meta_connect
