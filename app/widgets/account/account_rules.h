#pragma once

#include <QString>
#include <optional>

namespace merovin::firestore {
class Map;
}

namespace merovin {

// The avatar initial of a name: its trimmed first character upper-cased, "?" for a blank name.
QString accountInitial(const QString& name);

// The signed-in person as the account screen shows them.
struct AccountIdentity {
    QString displayName;
    QString email; // empty when none
    QString initial;
};

// name, else displayName, else the identity user's display name (trimmed, when not blank); otherwise the
// e-mail's part before "@" (the whole e-mail without "@"); the e-mail is the identity user's, else the
// document's.
AccountIdentity accountIdentity(const std::optional<firestore::Map>& userDocument,
                                const std::optional<QString>& authDisplayName, const std::optional<QString>& authEmail);

// The account row of the settings page: the same name rule with "Account" (`fallbackName`) when nothing is
// left, the e-mail line dropped when it equals the name, and the document's photo.
struct AccountRowIdentity {
    QString name;
    std::optional<QString> email;
    std::optional<QString> photoUrl;
};
AccountRowIdentity settingsAccountRow(const std::optional<firestore::Map>& userDocument,
                                      const std::optional<QString>& authDisplayName,
                                      const std::optional<QString>& authEmail, const QString& fallbackName);

} // namespace merovin
