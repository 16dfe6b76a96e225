#pragma once

#include "app/design/widgets/merovin_icon.h"
#include "app/models/compact_pass_card.h"
#include "app/screens/members/member_rights.h"
#include "platform/json/document_value.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace merovin {

// What the passes section of the compact member page shows.
struct CompactPassesView {
    std::vector<firestore::Map> passes;
    bool loading = false;
    bool templateLoaded = false;
    bool loyaltyTemplate = false;
    bool countsStamps = false;
    qint64 stampCount = 0;
    bool loyaltySheets = false; // the stamp and points items are enabled
    MemberRights rights;        // the add button and the menu items shown

    bool operator==(const CompactPassesView&) const = default;
};

struct CompactPassesActions {
    std::function<void()> add;
    std::function<void(const firestore::Map& pass)> qr;
    std::function<void(CompactPassAction action, const firestore::Map& pass)> menu;
};

// A section title row: an accent icon, the title in bold and an optional trailing control.
QWidget* compactSectionHeader(const MerovinIcon& icon, const QString& title, QWidget* trailing = nullptr);

// The passes section: its title with the add button, then one membership or loyalty card per pass.
QWidget* buildCompactPassesSection(const CompactPassesView& view, const CompactPassesActions& actions);

} // namespace merovin
