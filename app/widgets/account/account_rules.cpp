/*
 * Works out the name, e-mail, initial and photo address to show for an account from its user
 * document and the auth data. The document comes first for the name, the auth data for the e-mail,
 * and a blank name falls back to the part of the e-mail before the @. If that is empty as well,
 * accountIdentity leaves the name empty, while settingsAccountRow uses the given fallback.
 */
#include "app/widgets/account/account_rules.h"

#include "platform/json/document_value.h"

namespace merovin {

namespace {

// A missing document, a missing key and a value that is not a string all read as none.
std::optional<QString> textOf(const std::optional<firestore::Map>& document, const char* key)
{
    if (!document) {
        return std::nullopt;
    }
    const firestore::Value* value = document->find(key);
    if (!value || !value->isString()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->asString());
}

QString chosenName(const std::optional<firestore::Map>& document, const std::optional<QString>& authDisplayName)
{
    std::optional<QString> name = textOf(document, "name");
    // Only an absent "name" leads on to the next source. One that is present but blank ends the
    // search with an empty result, and the callers then turn to the e-mail.
    if (!name) {
        name = textOf(document, "displayName");
    }
    if (!name) {
        name = authDisplayName;
    }
    return name ? name->trimmed() : QString();
}

QString emailOf(const std::optional<firestore::Map>& document, const std::optional<QString>& authEmail)
{
    if (authEmail && !authEmail->isEmpty()) {
        return *authEmail;
    }
    return textOf(document, "email").value_or(QString());
}

QString localPart(const QString& email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at < 0 ? email : email.left(at);
}

} // namespace

QString accountInitial(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

AccountIdentity accountIdentity(const std::optional<firestore::Map>& userDocument,
                                const std::optional<QString>& authDisplayName, const std::optional<QString>& authEmail)
{
    AccountIdentity identity;
    identity.email = emailOf(userDocument, authEmail);
    identity.displayName = chosenName(userDocument, authDisplayName);
    if (identity.displayName.isEmpty()) {
        identity.displayName = localPart(identity.email);
    }
    identity.initial = identity.displayName.isEmpty() ? QStringLiteral("?") : identity.displayName.left(1).toUpper();
    return identity;
}

AccountRowIdentity settingsAccountRow(const std::optional<firestore::Map>& userDocument,
                                      const std::optional<QString>& authDisplayName,
                                      const std::optional<QString>& authEmail, const QString& fallbackName)
{
    AccountRowIdentity row;
    const QString email = emailOf(userDocument, authEmail);
    row.name = chosenName(userDocument, authDisplayName);
    if (row.name.isEmpty()) {
        row.name = localPart(email);
    }
    if (row.name.isEmpty()) {
        row.name = fallbackName;
    }
    // Left out when it would repeat the name, as for an e-mail text without an @, which localPart
    // returns whole.
    if (!email.isEmpty() && email != row.name) {
        row.email = email;
    }
    row.photoUrl = textOf(userDocument, "photoURL");
    return row;
}

} // namespace merovin
