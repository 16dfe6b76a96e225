#pragma once

#include <QString>
#include <QWidget>

namespace merovin {

class AppLocalizations;
class PointsChange;

// The add / subtract / set tabs of a points change, named `name`; each tab is named `name` and its mode
// ("points-mode-subtract"), so a rebuilt row hands the focus to the same tab. Idle only while nothing is sent.
QWidget* pointsModeTabs(const AppLocalizations& texts, PointsChange* change, const QString& name);

} // namespace merovin
