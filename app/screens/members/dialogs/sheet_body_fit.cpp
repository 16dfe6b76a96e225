#include "app/screens/members/dialogs/sheet_body_fit.h"

#include "app/design/widgets/merovin_sheet_route.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

namespace merovin {

void fitSheetBody(QWidget* content)
{
    // After the new rows are laid out: the scrolling body measures them, then the route places the sheet.
    QTimer::singleShot(0, content, [guard = QPointer<QWidget>(content)] {
        if (!guard) {
            return;
        }
        for (QScrollArea* area : guard->findChildren<QScrollArea*>()) {
            if (QWidget* inner = area->widget()) {
                inner->adjustSize();
                area->setMinimumHeight(std::min(inner->sizeHint().height(), area->maximumHeight()));
            }
        }
        guard->updateGeometry();
        if (MerovinSheetRoute* route = MerovinSheetRoute::of(guard)) {
            QResizeEvent resize(route->size(), route->size());
            QCoreApplication::sendEvent(route, &resize);
        }
    });
}

} // namespace merovin
