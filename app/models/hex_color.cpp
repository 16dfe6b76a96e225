/*
 * Reads a hexadecimal colour by bringing both accepted lengths to eight digits before one
 * conversion.
 */
#include "app/models/hex_color.h"

#include <cctype>

namespace merovin {

std::optional<QColor> hexToColor(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(u'#')) {
        digits.remove(0, 1);
    }
    // "#1A2B3C" becomes "FF1A2B3C", with alpha 255.
    if (digits.size() == 6) {
        digits.prepend(QStringLiteral("FF"));
    }
    if (digits.size() != 8) {
        return std::nullopt;
    }
    // toUInt alone would also take a prefixed text such as "0x123456".
    for (const QChar c : digits) {
        if (c.unicode() > 0x7f || !std::isxdigit(c.unicode())) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const uint argb = digits.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return QColor::fromRgba(argb);
}

} // namespace merovin
