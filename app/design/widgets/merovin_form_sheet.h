#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "app/design/theme/merovin_sheet_metrics.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_layout.h"

class QVBoxLayout;

namespace merovin {

class KeptRowBox;
class MerovinNotice;
class MerovinProgressBar;
class MerovinText;
class MerovinWrapRow;

struct MerovinFormSheetData {
    QString title;
    MerovinIcon icon;
    QWidget* trailing = nullptr;
    MerovinProgressBar* progress = nullptr;
    QWidget* body = nullptr;
    MerovinNotice* notice = nullptr;
    QList<QWidget*> actions;
    bool scrollable = false;
    int maxWidth = kSheetMetrics.maxWidth;
    bool busy = false;
};

// The standard form layout of a sheet: header, optional progress, body, optional notice, end-aligned
// actions. While busy, Esc, the barrier and back cannot close it.
class MerovinFormSheet : public QWidget {
    Q_OBJECT
public:
    explicit MerovinFormSheet(const MerovinFormSheetData& data, QWidget* parent = nullptr);
    void setBusy(bool busy) { busy_ = busy; }
    bool busy() const { return busy_; }
    // In-place updates of what the data gave: the header's title, the notice (none with nullptr) and the
    // actions. Widgets taken out are neither hidden nor deleted: their owner (a KeptRows) does both.
    void setTitle(const QString& title);
    void setNotice(QWidget* notice);
    void setActions(const QList<QWidget*>& actions);
    // Height cap of the body for a screen height.
    static int bodyHeightCap(int screenHeight);

protected:
    void showEvent(QShowEvent*) override;

private:
    bool busy_;
    QWidget* bodyBox_ = nullptr;
    MerovinText* title_ = nullptr;
    KeptRowBox* notice_ = nullptr;
    MerovinWrapRow* actions_ = nullptr;
};

// A row of buttons aligned to the end, wrapping onto more rows when narrow.
class MerovinWrapRow : public MerovinArrangedBox {
    Q_OBJECT
public:
    MerovinWrapRow(const QList<QWidget*>& children, int spacing, int runSpacing, Qt::Alignment alignment,
                   QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    int arrange(int width, bool apply) const override;

private:
    int spacing_;
    int runSpacing_;
    Qt::Alignment alignment_;
};

} // namespace merovin
