#pragma once

#include <QString>

namespace merovin {

// "typing <wallet type> payload (len=<UTF-16 units>, tail=<payload or … and its last 8>)", logged under lcWedge.
QString wedgeTypingLogLine(const QString& walletType, const QString& payload);

} // namespace merovin
