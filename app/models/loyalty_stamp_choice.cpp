/*
 * Stateless helpers for picking a stamp count and typing an amount; an empty optional means no
 * pending choice or no number.
 */
#include "app/models/loyalty_stamp_choice.h"

#include <QRegularExpression>

namespace merovin::loyalty_choice {

std::optional<int> pendingAfterTile(int index, int shown, std::optional<int> pending, int collected)
{
    // Tiles count from 0, stamps from 1: tile 2 stands for 3 stamps.
    const int target = index + 1;
    // Tested first, so the only shown stamp gives 0 even when `collected` is 1, where the next
    // test would merely undo the choice.
    if (index == 0 && shown == 1) {
        return 0;
    }
    if (pending == target || target == collected) {
        return std::nullopt;
    }
    return target;
}

QString signedChange(int change)
{
    const QString sign = change < 0 ? QStringLiteral("\u2212") : QStringLiteral("+");
    return QStringLiteral(" (") + sign + QString::number(qAbs(change)) + QStringLiteral(")");
}

bool isAmountText(const QString& text)
{
    // Each part is optional, so empty text and a lone "." pass while typing; amountOf turns both
    // into none.
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d*$"));
    return pattern.match(text).hasMatch();
}

std::optional<double> amountOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (trimmed.isEmpty() || !ok) {
        return std::nullopt;
    }
    return value;
}

} // namespace merovin::loyalty_choice
