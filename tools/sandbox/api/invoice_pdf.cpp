/*
 * Turns an invoice's fields into lines of text and builds a one-page PDF around them by hand.
 * linesOf reads the fields, literal encodes each line for the content stream, and invoicePdf
 * numbers the objects and records their byte offsets for the cross-reference table. The result
 * depends on the map alone, so the same fields give the same bytes.
 */
#include "tools/sandbox/api/invoice_pdf.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <vector>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

// A missing field or one of another type reads as empty text, so an incomplete invoice still gets
// its PDF.
QString text(const Map& fields, const char* key)
{
    const Value* value = fields.find(key);
    return value && value->isString() ? QString::fromStdString(value->asString()) : QString();
}

// As with text, a missing or non-numeric field does not fail but counts as 0.
double number(const Map& fields, const char* key)
{
    const Value* value = fields.find(key);
    return value && value->isNumber() ? value->asNumber() : 0;
}

// A PDF string literal in Latin-1 with its delimiters escaped; other characters become '?'.
QByteArray literal(const QString& value)
{
    QByteArray out;
    for (const QChar c : value) {
        // Works on UTF-16 units: "é" (U+00E9) is kept as one byte, while "ž" (U+017E) becomes '?'.
        const char byte = c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
        // A bare parenthesis or backslash would change where the literal ends or what it holds, so
        // "Kava (velika)" is written as "Kava \(velika\)".
        if (byte == '(' || byte == ')' || byte == '\\') {
            out.append('\\');
        }
        out.append(byte);
    }
    return out;
}

QStringList linesOf(const Map& invoice)
{
    const Value* storno = invoice.find("isStorno");
    QStringList lines{(storno && storno->boolOr(false) ? QStringLiteral("STORNO ") : QStringLiteral("RACUN ")) +
                      text(invoice, "invoiceNumber")};
    if (const Value* created = invoice.find("createdAt"); created && created->isTimestamp()) {
        lines << QDateTime::fromMSecsSinceEpoch(created->asTimestamp().toMillis(), QTimeZone::utc())
                     .toString(QStringLiteral("dd.MM.yyyy HH:mm 'UTC'"));
    }
    if (const Value* items = invoice.find("items"); items && items->isArray()) {
        for (const Value& item : items->asArray()) {
            if (item.isMap()) {
                // Item totals are in cents and are divided here: quantity 2 with totalAmount 500
                // ends in "5.00". The invoice's own amount below is already in currency units and
                // is printed undivided.
                lines << QStringLiteral("%1 x %2  %3")
                             .arg(number(item.asMap(), "quantity"))
                             .arg(text(item.asMap(), "description"))
                             .arg(number(item.asMap(), "totalAmount") / 100.0, 0, 'f', 2);
            }
        }
    }
    lines << QStringLiteral("Total %1 %2")
                 .arg(number(invoice, "amount"), 0, 'f', 2)
                 .arg(text(invoice, "currency").toUpper());
    if (const Value* fiscal = invoice.find("fiscalization"); fiscal && fiscal->isMap()) {
        // Without a jir neither line is printed, even if a zki is present.
        if (!text(fiscal->asMap(), "jir").isEmpty()) {
            lines << QStringLiteral("JIR ") + text(fiscal->asMap(), "jir")
                  << QStringLiteral("ZKI ") + text(fiscal->asMap(), "zki");
        }
    }
    return lines;
}

} // namespace

QByteArray invoicePdf(const Map& invoice)
{
    // TL sets a line step of 12 pt, and the ' operator moves down one step before it shows its
    // text, so the first line stands at y 388, not 400.
    QByteArray content = "BT /F1 8 Tf 14 400 Td 12 TL\n";
    for (const QString& line : linesOf(invoice)) {
        content += "(" + literal(line) + ") '\n";
    }
    content += "ET\n";
    // The position in this list is the object number: index 0 becomes "1 0 obj". References such
    // as "5 0 R" are fixed text, so inserting or reordering entries means renumbering them.
    const std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 226 420] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the object's number. The first
        // offset is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(static_cast<qint64>(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is 6: the five objects and the free entry 0. Each entry must be exactly 20 bytes,
    // hence the ten-digit padding and the blank before the line break.
    pdf += "xref\n0 " + QByteArray::number(static_cast<qint64>(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(static_cast<qint64>(offset)).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(static_cast<qint64>(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(static_cast<qint64>(xref)) + "\n%%EOF\n";
    return pdf;
}

} // namespace merovin::sandbox
