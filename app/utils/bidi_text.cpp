#include "app/utils/bidi_text.h"

namespace merovin {

bool isNumericText(const QString& text)
{
    bool digit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            digit = true;
            continue;
        }
        if (c.isSpace()) {
            continue;
        }
        switch (u) {
        case u'+':
        case u'-':
        case u'\u2212':
        case u'\u2013':
        case u'/':
        case u'(':
        case u')':
        case u'.':
        case u',':
        case u':':
        case u'%':
        case u'\u00B7':
        case u'\u200E':
        case u'\u200F':
        case u'\u061C':
        case u'\u066A':
        case u'\u066B':
        case u'\u066C':
            continue;
        default:
            return false;
        }
    }
    return digit;
}

QString numberReadingLtr(Qt::LayoutDirection direction, const QString& text)
{
    if (direction == Qt::RightToLeft && isNumericText(text)) {
        return QChar(0x2066) + text + QChar(0x2069);
    }
    return text;
}

QString isolatedValue(const QString& text)
{
    return isolatedPiece(text, text);
}

QString isolatedValueIn(Qt::LayoutDirection direction, const QString& text)
{
    return direction == Qt::RightToLeft ? isolatedValue(text) : text;
}

bool isWholeIsolate(const QString& text)
{
    return text.size() >= 2 && text.front().unicode() >= 0x2066 && text.front().unicode() <= 0x2068 &&
           text.back().unicode() == 0x2069;
}

std::optional<IsolateContent> wholeIsolateContent(const QString& text)
{
    if (!isWholeIsolate(text)) {
        return std::nullopt;
    }
    int depth = 1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0x2066 && u <= 0x2068) {
            ++depth;
        } else if (u == 0x2069 && --depth == 0 && i != text.size() - 1) {
            return std::nullopt;
        }
    }
    IsolateContent content{text.mid(1, text.size() - 2), Qt::LeftToRight};
    const char16_t initiator = text.front().unicode();
    if (initiator == 0x2067 || (initiator == 0x2068 && content.text.isRightToLeft())) {
        content.direction = Qt::RightToLeft;
    }
    return content;
}

QString isolatedPiece(const QString& piece, const QString& whole)
{
    if (piece.isEmpty()) {
        return piece;
    }
    // A text that is one isolate reads as its initiator says (the first strong letter skips isolates).
    bool rightToLeft = whole.isRightToLeft();
    if (isWholeIsolate(whole)) {
        const char16_t initiator = whole.front().unicode();
        rightToLeft = initiator == 0x2067 || (initiator == 0x2068 && QStringView(whole).mid(1).isRightToLeft());
    }
    const QChar open(rightToLeft ? 0x2067 : 0x2066);
    return open + piece + QChar(0x2069);
}

QString labelledValue(const QString& label, const QString& value)
{
    return label + QStringLiteral(": ") + isolatedValue(value);
}

} // namespace merovin
