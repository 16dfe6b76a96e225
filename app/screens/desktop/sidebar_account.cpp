/*
 * Works out the name, subtitle and initial of the sidebar's account tile from the user document,
 * the session and the sign-in data. Blank values count as missing throughout, so each choice falls
 * through to the next candidate that has text.
 */
#include "app/screens/desktop/sidebar_account.h"

#include <QTextBoundaryFinder>

namespace merovin {

namespace {

std::optional<QString> trimmed(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString value = text->trimmed();
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> field(const SidebarUserData& user, const char* name)
{
    if (!user.userDocument || !user.userDocument->is_object()) {
        return std::nullopt;
    }
    const auto value = jsonString(*user.userDocument, name);
    return trimmed(value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt);
}

// Keeps the first candidate with text, trimmed; the order of the arguments is the priority.
template <typename... Candidates>
std::optional<QString> firstOf(Candidates... candidates)
{
    std::optional<QString> found;
    ((found = found ? found : trimmed(candidates)), ...);
    return found;
}

} // namespace

QString sidebarAccountName(const SidebarUserData& user, const std::optional<QString>& email, const QString& fallback)
{
    const bool actingCollaborator = user.collaboratorSession && trimmed(user.actingAccountId).has_value();
    if (actingCollaborator) {
        const auto name = trimmed(user.accountName);
        // An account name that merely repeats the account's id is passed over for the display name
        // or email.
        if (name && *name != trimmed(user.actingAccountId)) {
            return *name;
        }
    } else if (user.userDocument) {
        if (auto company = firstOf(field(user, "companyName"), field(user, "company"))) {
            return *company;
        }
    }
    if (auto name = firstOf(field(user, "displayName"), email)) {
        return *name;
    }
    return fallback;
}

DesktopSidebarAccount sidebarProfile(const SidebarUserData& user, const std::optional<QString>& authDisplayName,
                                     const std::optional<QString>& authEmail, const QString& fallback)
{
    const std::optional<QString> email = firstOf(authEmail, field(user, "email"));
    const QString accountName = sidebarAccountName(user, email, fallback);
    // A result equal to the fallback means no account name was found, so it does not become a
    // subtitle.
    const std::optional<QString> account = accountName == fallback ? std::nullopt : std::optional<QString>(accountName);
    const QString name =
        firstOf(field(user, "name"), field(user, "displayName"), authDisplayName, email).value_or(accountName);
    DesktopSidebarAccount profile;
    profile.name = name;
    // The subtitle must differ from the name: name "Ann" with company "Gym One" shows both, while
    // a user known by email alone gets no subtitle.
    if (account && *account != name) {
        profile.subtitle = account;
    } else if (email && *email != name) {
        profile.subtitle = email;
    }
    return profile;
}

QString sidebarAccountInitial(const QString& name)
{
    const QString text = name.trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("?");
    }
    // Cutting at a grapheme boundary keeps an accented letter or emoji made of several code units
    // whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1).toUpper();
}

} // namespace merovin
