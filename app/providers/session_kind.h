#pragma once

namespace merovin {

// Who is signed in: nobody, the account's owner, a staff login, or a team member acting for an account.
enum class SessionKind { none, owner, employee, collaborator };

} // namespace merovin
