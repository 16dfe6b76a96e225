#pragma once

#include "app/models/cli_reader_event.h"

#include <QString>
#include <optional>

namespace merovin {

// Rules over the reader tool's standard-error lines and reply messages; pure, no state.

// Lines worth keeping in the bridge log: one of the keep markers, and not "(no card)".
bool keepsCliDiagnosticLine(const QString& line);
// Noise that goes to the debug log only.
bool isCliStderrNoise(const QString& line);
// The first fatal PC/SC code in the line (0x8010001d, 0x8010001e, 0x80100009, 0x80100017), lower case.
std::optional<QString> fatalScardCodeIn(const QString& line);
// SCARD_E_NO_SERVICE and the like, or "fatal SCard error".
QString fatalScardCodeName(const QString& code);
// The codes of a failed connect that make a connectFailure event.
bool isConnectFailureCode(const QString& code);
// The first "ATR: <hex>" of the line.
std::optional<QString> atrInLine(const QString& line);
// The result of an "Apple VAS callback fired in Nms, result=R" line.
std::optional<QString> appleCallbackResultIn(const QString& line);
// phoneDetected for a phone starting a Google read (not a storage card), readEnded for the end of a read.
std::optional<CliReaderEventKind> phoneReadEventInLine(const QString& line);
// The VAS protocol error a message names (VasCommunicationError, VasDecryptError, VasInvalidParameter).
std::optional<QString> vasProtocolErrorIn(const QString& message);

} // namespace merovin
