/*
 * Turns the onboarding answers into the field map for the user's profile document, trimming the
 * texts except the country, which is written as given.
 */
#include "app/services/auth/onboarding_profile.h"

#include "platform/json/document_value.h"

#include <QRegularExpression>
#include <QStringList>

namespace merovin {

firestore::Map onboardingProfileMap(const OnboardingAnswers& answers, qint64 nowMs)
{
    const QString fullName = answers.fullName.trimmed();
    const QString phone = answers.phone.trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = fullName.isEmpty() ? QStringList() : fullName.split(blanks, Qt::SkipEmptyParts);
    const QString firstName = words.isEmpty() ? QString() : words.first();
    // "Ann  Lee Park" gives first name "Ann" and last name "Lee Park", while displayName keeps the
    // inner double space. A single word leaves the last name empty.
    const QString lastName = words.size() >= 2 ? words.mid(1).join(QLatin1Char(' ')) : QString();
    firestore::Map map;
    map.set("companyName", answers.companyName.trimmed().toStdString());
    map.set("displayName", fullName.toStdString());
    map.set("firstName", firstName.toStdString());
    map.set("lastName", lastName.toStdString());
    map.set("phone", phone.isEmpty() ? firestore::Value(nullptr) : firestore::Value(phone.toStdString()));
    map.set("country", answers.country.toStdString());
    map.set("needsOnboarding", false);
    map.set("updated", firestore::Value(static_cast<int64_t>(nowMs)));
    return map;
}

} // namespace merovin
