#pragma once

#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"

#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// A row of the "act on" card: icon, title with an optional second line, value, and a chevron when it can
// be tapped; without an action its icon is grey and a tap does nothing.
class ActionRow : public MerovinTapTarget {
    Q_OBJECT
public:
    ActionRow(const MerovinIcon& icon, const QString& label, const std::optional<QString>& detail, const QString& value,
              std::function<void()> onTap, QWidget* parent = nullptr);

    bool hasChevron() const { return chevron_; }

private:
    bool chevron_ = false;
};

} // namespace merovin
