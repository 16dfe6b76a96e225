/*
 * Turns the terminal editor's typed input into a draft, or stops at the first check that fails and
 * returns that field with its text.
 */
#include "app/models/terminal_draft.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/door_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/terminal_texts.h"

namespace merovin {

std::variant<TerminalDraft, TerminalDraftError> submitTerminalDraft(const TerminalDraftInput& input,
                                                                    const AppLocalizations& texts)
{
    const QString serial = input.serial.trimmed();
    if (serial.isEmpty()) {
        return TerminalDraftError{TerminalField::serial, texts::terminalSerial(texts)};
    }
    const QString label = input.label.trimmed();
    if (label.isEmpty()) {
        return TerminalDraftError{TerminalField::label, texts::name(texts)};
    }
    if (!input.locationId) {
        return TerminalDraftError{TerminalField::location, texts::location(texts)};
    }
    bool number = false;
    // Empty text, "abc", "2.5" and numbers too large for qint64 all clear the flag and so count as
    // door 1.
    qint64 door = input.door.trimmed().toLongLong(&number);
    if (!number) {
        door = 1;
    }
    const bool controller = input.kind == TerminalKind::zkteco;
    // Comes before the range check, so door 20 on a kind other than zkteco gets the hint about the
    // kind, not the door range error.
    if (!controller && door != 1) {
        return TerminalDraftError{TerminalField::door, texts::terminalKindVtapHint(texts)};
    }
    if (door < 1 || door > 16) {
        return TerminalDraftError{TerminalField::door, texts::door(texts)};
    }
    // The location can be dereferenced because a missing one has already returned above.
    return TerminalDraft{input.kind, serial, label, *input.locationId, controller ? door : 1};
}

} // namespace merovin
