#pragma once

#include <QString>

class QWidget;

namespace merovin {

// The style sheet that gives a scroll bar the kit's thin, dark look.
QString merovinScrollBarStyle();

// Gives every scroll bar below `scope`, now and later, the kit's look. The style sheet goes on each bar
// alone: on an ancestor it would cut the ancestor's palette off from every widget below it.
void styleScrollBarsBelow(QWidget* scope);

} // namespace merovin
