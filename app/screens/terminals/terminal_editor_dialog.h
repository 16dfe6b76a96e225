#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/controller_status.h"
#include "app/models/terminal.h"
#include "app/models/terminal_draft.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

namespace merovin {

class MerovinTextController;
class MerovinTextField;

// One of the account's locations as the editor offers it.
struct TerminalLocationOption {
    QString id;
    QString name;
    bool operator==(const TerminalLocationOption&) const = default;
};

// The form that registers a terminal (from scratch or a discovered controller) or edits one: kind cards when
// registering, serial and door read-only when editing. Closes its sheet with a TerminalDraft on save, with
// nothing on cancel; it never calls the API.
class TerminalEditorDialog : public SheetBase {
    Q_OBJECT
public:
    TerminalEditorDialog(QList<TerminalLocationOption> locations, std::optional<Terminal> editing,
                         std::optional<DiscoveredDevice> device, QWidget* parent = nullptr);

private:
    void refresh() override;
    void submit();

    QList<TerminalLocationOption> locations_;
    std::optional<Terminal> editing_;
    TerminalKind kind_ = TerminalKind::vtap;
    MerovinTextController* serial_;
    MerovinTextController* label_;
    MerovinTextController* door_;
    std::optional<QString> locationId_;
    std::optional<TerminalDraftError> error_;
};

// Opens the editor in a sheet (560 px, not closed by a tap outside); the draft when saved.
QCoro::Task<std::optional<TerminalDraft>> showTerminalEditor(QWidget* context, QList<TerminalLocationOption> locations,
                                                             std::optional<Terminal> editing,
                                                             std::optional<DiscoveredDevice> device);

} // namespace merovin
