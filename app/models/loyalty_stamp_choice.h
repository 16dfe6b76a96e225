#pragma once

#include <QString>
#include <optional>

namespace merovin::loyalty_choice {

// The pending count after activating stamp tile `index`, given the shown count, the pending choice and the
// stored count: the only stamp toggles off, the current choice or the stored count undoes the choice.
std::optional<int> pendingAfterTile(int index, int shown, std::optional<int> pending, int collected);

// The signed size of a change in brackets: " (+3)" or " (\u22121)" with the minus sign.
QString signedChange(int change);

// Whether an amount edit may stand: digits with at most one decimal point.
bool isAmountText(const QString& text);

// The trimmed amount text as a number, none when it is not one (empty or a point alone).
std::optional<double> amountOf(const QString& text);

} // namespace merovin::loyalty_choice
