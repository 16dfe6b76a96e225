#pragma once

#include <QString>

namespace merovin {

// True when the text holds at least one ASCII digit and otherwise only number punctuation and spaces.
bool isNumericText(const QString& text);

// In a right-to-left layout a numeric text is wrapped in a left-to-right isolate; otherwise unchanged.
QString numberReadingLtr(Qt::LayoutDirection direction, const QString& text);

} // namespace merovin
