#pragma once

namespace merovin {

// Why the reader's terminal keys could not be set: a collaborator acting in an account they were invited
// to, with no reader key at all.
enum class ReaderConfigIssue { keysUnavailableForMember };

} // namespace merovin
