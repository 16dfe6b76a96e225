#pragma once

namespace merovin {

class UserDataProvider;

// Whether the signed-in person may verify test phones: anyone who may create or edit templates, and
// anyone where no signed-in user state is at hand.
bool mayVerifyTestPhones(const UserDataProvider* provider);

} // namespace merovin
