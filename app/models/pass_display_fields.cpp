/*
 * Decides which pass fields are displayed and in what text. passFieldText supplies the text for a
 * value, and repeatsShownValue compares that same text with values already on screen, so a change
 * to the formatting also changes what counts as a repeat.
 */
#include "app/models/pass_display_fields.h"

#include "app/models/pass_dates.h"

namespace merovin {

// Keys match exactly, including case.
bool isPassStatusKey(const QString& key)
{
    static const QStringList keys = {QStringLiteral("validUntil"), QStringLiteral("validFrom"),
                                     QStringLiteral("membershipMaxArrivals"), QStringLiteral("membershipArrivals"),
                                     QStringLiteral("isEmployeePass")};
    return keys.contains(key);
}

bool isCampaignKey(const QString& key)
{
    static const QStringList keys = {QStringLiteral("campaignMessage"), QStringLiteral("campaignMessageTitle"),
                                     QStringLiteral("campaignMessageTranslations")};
    return keys.contains(key);
}

QString passFieldText(const firestore::Value* value)
{
    if (!value || value->isNull()) {
        return {};
    }
    if (auto text = passValueText(value)) {
        return *text;
    }
    // Timestamps have no form in passValueText and are written as RFC 3339 here; what remains,
    // such as a map or list, shows its type name.
    if (value->isTimestamp()) {
        return QString::fromStdString(value->asTimestamp().toRfc3339());
    }
    return QString::fromLatin1(firestore::Value::typeName(value->type()));
}

bool isDisplayablePassField(const QString& key, const firestore::Value* value)
{
    return !isCampaignKey(key) && value && !value->isNull() && !value->isMap() && !value->isArray();
}

bool repeatsShownValue(const firestore::Value* value, const QStringList& shown)
{
    const QString text = passFieldText(value).trimmed().toLower();
    // An empty text is never a repeat, even when an empty value is already shown. Otherwise "gold"
    // repeats " Gold ".
    if (text.isEmpty()) {
        return false;
    }
    for (const QString& other : shown) {
        if (other.trimmed().toLower() == text) {
            return true;
        }
    }
    return false;
}

} // namespace merovin
