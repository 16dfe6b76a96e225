#pragma once

#include "app/models/member_pass_row.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace merovin {

class AppLocalizations;

// A pass as its table row shows it: the derived row and the name of its template.
struct PassTableEntry {
    MemberPassRow row;
    QString templateName;
};

// What the rows' buttons and menu items do, each given the row's index.
struct PassTableActions {
    std::function<void(int)> showDocument;
    std::function<void(int)> renew;
    std::function<void(int, PassMenuItem)> menu;
    bool loyaltyEnabled = false; // stamps and points items react
    bool renewShown = true;
};

// The passes table (820 px minimum, sideways scroll below): pass, status, plan with arrivals, expiry and
// actions, one row per pass in order, keyed by the pass id.
QWidget* buildMemberPassesTable(const std::vector<PassTableEntry>& entries, const AppLocalizations& texts,
                                const PassTableActions& actions);

// The label of a menu item.
QString passMenuItemLabel(PassMenuItem item, const AppLocalizations& texts);

} // namespace merovin
