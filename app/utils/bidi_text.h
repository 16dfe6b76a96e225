#pragma once

#include <QString>
#include <optional>

namespace merovin {

// True when the text holds at least one ASCII digit and otherwise only number punctuation and spaces.
bool isNumericText(const QString& text);

// In a right-to-left layout a numeric text is wrapped in a left-to-right isolate; otherwise unchanged.
QString numberReadingLtr(Qt::LayoutDirection direction, const QString& text);

// The text set apart as one bidi isolate reading in the direction of its first strong letter (left to right
// without one), so that a phone number, a code or a name ending in a dot keeps its order in any layout.
QString isolatedValue(const QString& text);
// In a right-to-left layout the text as isolatedValue gives it; otherwise unchanged (for texts a widget shows
// as given, such as the items of a system list box).
QString isolatedValueIn(Qt::LayoutDirection direction, const QString& text);
// True when the whole text is one isolate (an initiator first, its pop last).
bool isWholeIsolate(const QString& text);
// The content of a text that is exactly one isolate (its initiator's pop is the last character), with the direction
// the isolate gives it; nullopt for any other text.
struct IsolateContent {
    QString text;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};
std::optional<IsolateContent> wholeIsolateContent(const QString& text);
// A piece of `whole` (one of the lines it was broken into) isolated in the direction `whole` reads in.
QString isolatedPiece(const QString& piece, const QString& whole);
// "label: value" with the value set apart as an isolate.
QString labelledValue(const QString& label, const QString& value);

} // namespace merovin
