#pragma once

#include <QStringList>

namespace kestrune {

// `kestrune_cli --tap [--apple|--google|--card|--phone] VALUE`: presents one read to the running tool
// through its control socket. Gives the process exit code (0 when the tool took it).
int runTapClient(const QStringList& arguments);

} // namespace kestrune
