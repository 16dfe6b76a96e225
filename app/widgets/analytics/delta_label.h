#pragma once

#include "app/utils/analytics/analytics_format.h"

#include <QColor>
#include <QWidget>

namespace merovin {

// The badge colour of a tone, by the tone's place in its declaration: accent, light grey, muted grey.
QColor deltaToneColor(DeltaTone tone);

// The change badge: an arrow (or a dash for no change) and the change's text, in the tone's colour.
class DeltaLabel : public QWidget {
    Q_OBJECT
public:
    explicit DeltaLabel(const KpiDelta& change, QWidget* parent = nullptr);

    const KpiDelta& change() const { return change_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString shownText() const;

    KpiDelta change_;
};

} // namespace merovin
