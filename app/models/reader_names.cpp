/*
 * Turns raw PC/SC reader names into a slot type, a display label, a list order and an automatic
 * choice. The label builds on the slot classification, while sorting trusts the type and slot
 * texts already stored in each entry. Choosing works on the raw names alone, in the order they are
 * given.
 */
#include "app/models/reader_names.h"

#include <QRegularExpression>
#include <algorithm>

namespace merovin {

QString classifyPcscReaderSlot(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper.contains(QStringLiteral(" PICC ")) || upper.endsWith(QStringLiteral(" PICC 0"))) {
        return QStringLiteral("PICC");
    }
    if (upper.contains(QStringLiteral(" SAM "))) {
        return QStringLiteral("SAM");
    }
    if (upper.contains(QStringLiteral(" SE "))) {
        return QStringLiteral("SE");
    }
    // Tested last, so an explicit SAM or SE marker in the name wins over "CL READER".
    if (upper.contains(QStringLiteral("CL READER"))) {
        return QStringLiteral("PICC");
    }
    return QStringLiteral("UNKNOWN");
}

QString formatPcscReaderDisplayName(const QString& name)
{
    static const QRegularExpression slotSuffix(QStringLiteral("\\s+(PICC|SAM|SE)\\s+\\d+\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bracketNumber(QStringLiteral("\\s*\\(\\d+\\)\\s*$"));
    const QString slot = classifyPcscReaderSlot(name);
    QString base = name;
    if (const auto match = slotSuffix.match(base); match.hasMatch()) {
        base.remove(match.capturedStart(), match.capturedLength());
    }
    // The slot suffix has to go first, because bracketNumber matches only at the very end:
    // "Reader(1) PICC 0" becomes "Reader(1)" and then "Reader".
    base = base.trimmed();
    base.remove(bracketNumber);
    base = base.trimmed();
    if (slot == QLatin1String("PICC")) {
        // A name classed as PICC through "CL READER" alone keeps its bare label; the contactless
        // wording is added only where the name itself held a PICC marker.
        const QString upper = name.toUpper();
        if (upper.contains(QStringLiteral("CL READER")) && !upper.contains(QStringLiteral(" PICC "))) {
            return base;
        }
        return base + QStringLiteral(" — Contactless (PICC)");
    }
    if (slot == QLatin1String("SAM")) {
        return base + QStringLiteral(" — Secure Access Module (SAM)");
    }
    if (slot == QLatin1String("SE")) {
        return base + QStringLiteral(" — Secure Element (SE)");
    }
    return base;
}

void sortReaderEntries(QList<ReaderEntry>& entries)
{
    const auto typeRank = [](const ReaderEntry& entry) {
        return entry.value(QStringLiteral("type")) == "PCSC" ? 0 : 1;
    };
    const auto slotRank = [](const ReaderEntry& entry) {
        const QString slot = entry.value(QStringLiteral("slot"));
        if (slot == QLatin1String("PICC")) {
            return 0;
        }
        if (slot == QLatin1String("SAM")) {
            return 2;
        }
        if (slot == QLatin1String("SE")) {
            return 3;
        }
        // UNKNOWN, a missing slot and any other text rank here, between PICC and SAM.
        return 1;
    };
    // Name decides only within the same type and slot; entries equal in all three keep their
    // incoming order.
    std::stable_sort(entries.begin(), entries.end(), [&](const ReaderEntry& a, const ReaderEntry& b) {
        if (typeRank(a) != typeRank(b)) {
            return typeRank(a) < typeRank(b);
        }
        if (slotRank(a) != slotRank(b)) {
            return slotRank(a) < slotRank(b);
        }
        return a.value(QStringLiteral("name")) < b.value(QStringLiteral("name"));
    });
}

std::optional<QString> chooseReader(const QStringList& names, const QString& preferred)
{
    if (names.isEmpty()) {
        return std::nullopt;
    }
    // The match is exact, letter case included; a preferred reader that is not listed falls
    // through to the rules below.
    if (!preferred.isEmpty() && names.contains(preferred)) {
        return preferred;
    }
    // Unlike classifyPcscReaderSlot, this test is case-sensitive and does not count "CL READER"
    // names.
    for (const QString& name : names) {
        if (name.contains(QStringLiteral(" PICC ")) || name.endsWith(QStringLiteral(" PICC 0"))) {
            return name;
        }
    }
    for (const QString& name : names) {
        const QString lower = name.toLower();
        if (lower.contains(QStringLiteral("kestrune")) || lower.contains(QStringLiteral("acs")) ||
            lower.contains(QStringLiteral("acr"))) {
            return name;
        }
    }
    return names.front();
}

} // namespace merovin
