#pragma once

#include "app/models/terminal.h"

#include <QString>
#include <optional>
#include <variant>

namespace merovin {

class AppLocalizations;

// What the terminal editor hands back: trimmed serial and label, the location, door 1 to 16 (1 for VTAP).
struct TerminalDraft {
    TerminalKind kind = TerminalKind::vtap;
    QString serialNumber;
    QString label;
    QString locationId;
    qint64 doorNumber = 1;

    bool operator==(const TerminalDraft&) const = default;
};

// The editor's fields, in form order.
enum class TerminalField { serial, label, door, location };

// The first field in error and the text that says so.
struct TerminalDraftError {
    TerminalField field;
    QString text;

    bool operator==(const TerminalDraftError&) const = default;
};

// The editor's input as typed.
struct TerminalDraftInput {
    TerminalKind kind = TerminalKind::vtap;
    QString serial;
    QString label;
    QString door;
    std::optional<QString> locationId;
};

// Checks serial, label, location and door in that order: a door that is not a number counts as 1, a VTAP
// reader must be door 1, a controller's door is 1 to 16.
std::variant<TerminalDraft, TerminalDraftError> submitTerminalDraft(const TerminalDraftInput& input,
                                                                    const AppLocalizations& texts);

} // namespace merovin
