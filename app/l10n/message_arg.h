#pragma once

#include <variant>

#include <QString>
#include <QVariant>

namespace merovin::l10n {

// One argument of a catalogue message: a text (inserted unchanged), an integer (ASCII digits, leading minus)
// or any value (its ordinary text form; numbers in their shortest form, no grouping).
class MessageArg {
public:
    static MessageArg text(const QString& text);
    static MessageArg integer(qint64 number);
    static MessageArg value(const QVariant& value);

    // The count for a plural choice; 0 for an argument that is not a number.
    qint64 count() const;
    QString toText() const;

private:
    std::variant<QString, qint64, QVariant> value_;
};

} // namespace merovin::l10n
