/*
 * Answers whether test phones may be verified; either template permission is enough, and a null
 * provider means yes.
 */
#include "app/providers/test_phone_permission.h"

#include "app/providers/user_data_provider.h"

namespace merovin {

bool mayVerifyTestPhones(const UserDataProvider* provider)
{
    return !provider || provider->hasMembershipPermission(QStringLiteral("templates.create")) ||
           provider->hasMembershipPermission(QStringLiteral("templates.edit"));
}

} // namespace merovin
