/*
 * Derives what a terminal list shows about a door from the stored terminal and, where given, the
 * controller's live status. The reader line prefers stored data and falls back to the status,
 * while the model does the reverse.
 */
#include "app/models/terminal_registry_rules.h"

#include <QStringList>

namespace merovin {

std::optional<QString> readerSummary(const Terminal& terminal, const std::optional<ControllerStatus>& status,
                                     const QString& inText, const QString& outText)
{
    if (!terminal.readers.empty()) {
        QStringList parts;
        for (const TerminalReader& reader : terminal.readers) {
            // A reader without a model at index 2, direction "in", becomes "#2 (" + inText + ")".
            // A missing or different direction adds nothing.
            QString part = reader.model ? *reader.model : QStringLiteral("#") + QString::number(reader.index);
            if (reader.direction == QLatin1String("in")) {
                part += QStringLiteral(" (") + inText + QLatin1Char(')');
            } else if (reader.direction == QLatin1String("out")) {
                part += QStringLiteral(" (") + outText + QLatin1Char(')');
            }
            parts.append(part);
        }
        return parts.join(QStringLiteral(" · "));
    }
    // A reported count of 0 is treated like no count, so the result is none and not "0 × ⌁".
    if (status && status->readerCount && *status->readerCount != 0) {
        return QString::number(*status->readerCount) + QStringLiteral(" × ⌁");
    }
    return std::nullopt;
}

bool spansLocations(const Terminal& terminal, const std::vector<Terminal>& all)
{
    const QString key = terminal.deviceKey();
    for (const Terminal& other : all) {
        // The terminal's own entry is skipped by id. Two doors of one controller at the same
        // location do not count; a differing locationId on one of them does.
        if (other.id != terminal.id && other.deviceKey() == key && other.locationId != terminal.locationId) {
            return true;
        }
    }
    return false;
}

QString controllerModel(const Terminal& terminal, const std::optional<ControllerStatus>& status)
{
    // The kind's name is a fallback for when there is no status or the status has no model.
    if (status && status->model) {
        return *status->model;
    }
    switch (terminal.kind) {
    case TerminalKind::vtap:
        return QStringLiteral("VTAP");
    case TerminalKind::zkteco:
        return QStringLiteral("ZKTeco");
    case TerminalKind::unknown:
        break;
    }
    return QStringLiteral("—");
}

} // namespace merovin
