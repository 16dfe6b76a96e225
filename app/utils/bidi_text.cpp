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

} // namespace merovin
