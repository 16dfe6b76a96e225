/*
 * Turns prices into whole cents by working on decimal digits instead of multiplying a double.
 * centsOfPrice writes the number as text and hands it to centsOfDecimalText, which checks its
 * form, guards against overflow and rounds half up.
 */
#include "app/models/price_cents.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace merovin {

namespace {

const QRegularExpression& plainDecimal()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d+(\\.\\d+)?$"));
    return pattern;
}

} // namespace

bool isPlainDecimal(const QString& text)
{
    return plainDecimal().match(text).hasMatch();
}

std::optional<qint64> centsOfDecimalText(const QString& text)
{
    if (!isPlainDecimal(text)) {
        return std::nullopt;
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 cents = 0;
    for (const QChar digit : whole) {
        const int value = digit.digitValue();
        // Tested before multiplying, because signed overflow is undefined behaviour.
        if (cents > (kMax - value) / 10) {
            return std::nullopt;
        }
        cents = cents * 10 + value;
    }
    if (cents > kMax / 100) {
        return std::nullopt;
    }
    cents *= 100;
    // Padding guarantees three digits: "5" becomes "500" and adds 50 cents, while 1.995 reaches
    // 199 and its third digit rounds it to 200.
    const QString padded = (fraction + QStringLiteral("000")).left(3);
    cents += padded.at(0).digitValue() * 10 + padded.at(1).digitValue();
    if (padded.at(2).digitValue() >= 5) {
        if (cents == kMax) {
            return std::nullopt;
        }
        ++cents;
    }
    return cents;
}

qint64 centsOfPrice(double price)
{
    if (!std::isfinite(price)) {
        return 0;
    }
    const bool negative = price < 0;
    // The shortest text keeps 1.005 as written, giving 101; multiplied as a double it falls just
    // below 100.5.
    const QString text = QString::number(std::fabs(price), 'f', QLocale::FloatingPointShortest);
    const std::optional<qint64> cents = centsOfDecimalText(text);
    if (!cents) {
        return 0;
    }
    // The sign returns after rounding, so -1.005 gives -101.
    return negative ? -*cents : *cents;
}

} // namespace merovin
