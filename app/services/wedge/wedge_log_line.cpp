#include "app/services/wedge/wedge_log_line.h"

namespace merovin {

QString wedgeTypingLogLine(const QString& walletType, const QString& payload)
{
    const QString tail = payload.size() <= 8 ? payload : QStringLiteral("…") + payload.right(8);
    return QStringLiteral("typing %1 payload (len=%2, tail=%3)").arg(walletType).arg(payload.size()).arg(tail);
}

} // namespace merovin
