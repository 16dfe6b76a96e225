#pragma once

#include "app/models/scan_event.h"
#include "app/widgets/activity/activity_event_presentation.h"

#include <QWidget>

namespace merovin {

class MerovinText;
class PlatformMarked;

// The compact row of one activity event: the marked badge, the headline over the subtitle, the time at the
// end (not in the member style, whose headline is the time), at least 64 high over a thin line.
class ActivityEventTile : public QWidget {
    Q_OBJECT
public:
    ActivityEventTile(const ScanEvent& event, bool isLoyalty, ActivityRowStyle style, QWidget* parent = nullptr);

    const ActivityEventPresentation& presentation() const { return presentation_; }
    QString headlineText() const;
    // Empty when the row shows no subtitle (or no time).
    QString subtitleText() const;
    QString timeText() const;
    PlatformMarked* badge() const { return badge_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ActivityEventPresentation presentation_;
    PlatformMarked* badge_;
    MerovinText* headline_;
    MerovinText* subtitle_ = nullptr;
    MerovinText* time_ = nullptr;
};

} // namespace merovin
