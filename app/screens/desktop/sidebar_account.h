#pragma once

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace merovin {

// What the account tile shows.
struct DesktopSidebarAccount {
    QString name;
    std::optional<QString> subtitle;
    std::optional<QString> photoUrl;
    QString initial;

    bool operator==(const DesktopSidebarAccount&) const = default;
};

// What the account tile reads of the signed-in person's data.
struct SidebarUserData {
    // The `users` document; none when it does not exist.
    std::optional<Json> userDocument;
    bool collaboratorSession = false;
    std::optional<QString> actingAccountId;
    // The acting account's name as the user data knows it.
    std::optional<QString> accountName;
};

// The account's name for the tile: the acting account's name, the company, the person, the e-mail, or the
// fallback.
QString sidebarAccountName(const SidebarUserData& user, const std::optional<QString>& email, const QString& fallback);

// The tile's name and subtitle (photo and initial are left empty).
DesktopSidebarAccount sidebarProfile(const SidebarUserData& user, const std::optional<QString>& authDisplayName,
                                     const std::optional<QString>& authEmail, const QString& fallback);

// The avatar's initial: the first grapheme of the trimmed name in upper case, "?" for an empty name.
QString sidebarAccountInitial(const QString& name);

} // namespace merovin
