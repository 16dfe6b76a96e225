/*
 * A read passes only if all three tests hold; isPhoneLikeRead() runs last, for physical reads not
 * flagged isPhone.
 */
#include "app/screens/reader/card_enrolment_rule.h"

#include "app/models/phone_read.h"

namespace merovin {

bool isEnrollableCardRead(const std::optional<QString>& walletType, const QString& payload, bool isPhone)
{
    return walletType.value_or(QStringLiteral("physical")) == QLatin1String("physical") && !isPhone &&
           !isPhoneLikeRead(payload);
}

} // namespace merovin
