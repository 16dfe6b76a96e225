#pragma once

#include "app/design/widgets/merovin_icon.h"
#include "app/models/door_link.h"
#include "app/models/terminal.h"

#include <QWidget>
#include <optional>

namespace merovin {

// A door's round badge: the kind's icon in the accent colour on a light accent disc, with a dot in its lower
// end corner coloured by the controller's link (named "door-status-<link>", the link's text as tooltip).
class DoorAvatar : public QWidget {
    Q_OBJECT
public:
    DoorAvatar(TerminalKind kind, std::optional<DoorLink> link, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TerminalKind kind_;
};

// The kind's icon: contactless for VTAP, a door for ZKTeco, a question mark otherwise.
MerovinIcon doorKindIcon(TerminalKind kind);

} // namespace merovin
