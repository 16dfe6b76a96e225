/*
 * Stores one message argument as a text, an integer or a QVariant, and turns it into inserted text
 * with toText or into a plural count with count. The factory used decides which of the three it
 * holds.
 */
#include "app/l10n/message_arg.h"

#include <cmath>

#include <QLocale>

namespace merovin::l10n {

namespace {

QString shortestNumber(double d)
{
    // Whole numbers lose their decimal part, so 3.0 gives "3". The 1e15 bound keeps the cast
    // within qint64, and infinity and NaN never reach it.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        return QString::number(static_cast<qint64>(d));
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString variantText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return shortestNumber(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toString();
    }
}

} // namespace

MessageArg MessageArg::text(const QString& text)
{
    MessageArg a;
    a.value_ = text;
    return a;
}

MessageArg MessageArg::integer(qint64 number)
{
    MessageArg a;
    a.value_ = number;
    return a;
}

MessageArg MessageArg::value(const QVariant& value)
{
    MessageArg a;
    a.value_ = value;
    return a;
}

qint64 MessageArg::count() const
{
    if (const auto* n = std::get_if<qint64>(&value_))
        return *n;
    // A QVariant holding the string "5" counts as 5, since toLongLong parses it, while text("5")
    // counts as 0.
    if (const auto* v = std::get_if<QVariant>(&value_))
        return v->toLongLong();
    return 0;
}

QString MessageArg::toText() const
{
    if (const auto* s = std::get_if<QString>(&value_))
        return *s;
    if (const auto* n = std::get_if<qint64>(&value_))
        return QString::number(*n);
    return variantText(std::get<QVariant>(value_));
}

} // namespace merovin::l10n
