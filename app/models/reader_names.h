#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// One entry of the reader list: identifier, name, slot, type, connected ("true"/"false").
using ReaderEntry = QMap<QString, QString>;

// "PICC", "SAM", "SE" or "UNKNOWN" from the upper-case PC/SC name.
QString classifyPcscReaderSlot(const QString& name);
// The PC/SC name without its slot suffix and bracketed number, with the slot spelled out.
QString formatPcscReaderDisplayName(const QString& name);
// Sorted by type ("PCSC" first), slot (PICC, UNKNOWN, SAM, SE) and name.
void sortReaderEntries(QList<ReaderEntry>& entries);
// The reader auto-connect takes: the preferred one when listed, else the first PICC name, else the first
// name of a known maker, else the first; none for an empty list.
std::optional<QString> chooseReader(const QStringList& names, const QString& preferred);

} // namespace merovin
