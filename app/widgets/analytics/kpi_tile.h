#pragma once

#include "app/utils/analytics/analytics_format.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace merovin {

// A KPI card: the label, the value shrunk to fit, and a line with the change badge and a sparkline
// (drawn from two values on). Announced as one node: "label, value[, change]".
class KpiTile : public QWidget {
    Q_OBJECT
public:
    KpiTile(const QString& label, const QString& value, const std::optional<KpiDelta>& change,
            const std::optional<QList<qint64>>& sparkline, QWidget* parent = nullptr);

    // "label, value" and ", change" when there is one.
    static QString accessibleText(const QString& label, const QString& value, const std::optional<KpiDelta>& change);
};

// KPI tiles in rows of equal width: two per row, one below 320 px or when text is scaled past 1.4.
class KpiGrid : public QWidget {
    Q_OBJECT
public:
    explicit KpiGrid(const QList<QWidget*>& tiles, QWidget* parent = nullptr);

    static int columnsFor(int width, qreal textScale);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int arrange(int width, bool apply) const;

    QList<QWidget*> tiles_;
};

} // namespace merovin
