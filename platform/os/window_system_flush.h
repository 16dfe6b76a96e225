#pragma once

namespace merovin {

// Sends what the connection to the display server holds back, without waiting for answers, so that the server
// works on it meanwhile; nothing where requests go out at once or there is no such connection.
void flushWindowSystemRequests();

} // namespace merovin
