/*
 * Turns hex text into colours for the custom colour dialog: filterTypedHex() limits the characters
 * while typing, and colorFromTypedHex() waits for six digits, so "#fff" gives none.
 */
#include "app/screens/template_designer/controls/designer_color_rules.h"

#include "app/models/hex_color.h"

namespace merovin {

inline constexpr int kHexDigits = 6;
inline constexpr int kTypedHexMax = 7;

std::optional<QColor> colorFromTypedHex(const QString& typed)
{
    QString text = typed.trimmed();
    if (!text.startsWith(QLatin1Char('#'))) {
        text.prepend(QLatin1Char('#'));
    }
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() != kHexDigits) {
        return std::nullopt;
    }
    return hexToColor(text);
}

QColor customColorStart(const QString& initial)
{
    return hexToColor(initial).value_or(QColor(0xD6, 0x32, 0x2D));
}

QString filterTypedHex(const QString& text)
{
    QString kept;
    // Other characters are skipped, not refused, and "#" may stand anywhere: "#12 34 56 78"
    // becomes "#123456".
    for (const QChar c : text) {
        if (kept.size() >= kTypedHexMax) {
            break;
        }
        if (c == QLatin1Char('#') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) {
            kept.append(c);
        }
    }
    return kept;
}

} // namespace merovin
