#pragma once

#include "app/design/theme/merovin_sheet_metrics.h"
#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_icon.h"
#include "platform/async/coalesced_call.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QVBoxLayout;

namespace merovin {

class MerovinFormSheet;
class MerovinProgressBar;

// What SheetBase::showForm lays out in the standard form sheet.
struct SheetFormView {
    QString title;
    MerovinIcon icon;
    // The body, top to bottom, `spacing` apart.
    QList<QWidget*> rows;
    int spacing = 0;
    QWidget* notice = nullptr;
    QList<QWidget*> actions;
    bool scrollable = false;
    int maxWidth = kSheetMetrics.maxWidth;
    bool busy = false;
    // Built once, with the form: the header's trailing view and the progress bar below it.
    std::function<QWidget*()> trailing;
    std::function<MerovinProgressBar*()> progress;
};

// The base of a sheet or dialog that shows its state through kept rows, as ScreenBase does for a screen: in
// refresh() it asks for every row it shows with row() and places them with showForm() or showRows(). A row
// whose view is unchanged keeps its widget, so an update keeps the keyboard focus, the scroll position and the
// pointer's place; the form itself is built once and updated in place.
class SheetBase : public QWidget {
    Q_OBJECT
public:
    explicit SheetBase(QWidget* parent = nullptr);
    ~SheetBase() override;

    // The form built by the first showForm(); none before.
    MerovinFormSheet* form() const { return form_; }

protected:
    // Asks for one refresh on the next turn of the event loop.
    void requestRefresh();
    // Refreshes at once (the first build, at the end of the sheet's constructor, and after a change the
    // sheet's own tests read back at once).
    void refreshNow();
    // Shows the current state: asks for each shown row and places the rows.
    virtual void refresh() = 0;

    // The widget of the row `key` showing `view`: see KeptRows::row.
    template <typename View, typename Build, typename Update>
    QWidget* row(const QString& key, const View& view, Build&& build, Update&& update)
    {
        return rows_.row(key, view, std::forward<Build>(build), std::forward<Update>(update));
    }
    template <typename View, typename Build>
    QWidget* row(const QString& key, const View& view, Build&& build)
    {
        return rows_.row(key, view, std::forward<Build>(build));
    }
    // The box `key` laying out these rows in this order along `orientation`.
    QWidget* box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                 const QMargins& margins = {}, int spacing = 0);

    // Shows the state in the standard form sheet (built by the first call; its title, rows, notice, actions
    // and busy state follow each later call in place).
    void showForm(const SheetFormView& view);
    // Shows these rows in this order filling the sheet, for a sheet with a layout of its own.
    void showRows(const QList<QWidget*>& rows, int spacing = 0);

private:
    void runRefresh();

    KeptRows rows_;
    QVBoxLayout* layout_;
    QPointer<MerovinFormSheet> form_;
    QPointer<KeptRowBox> body_;
    CoalescedCall pendingRefresh_{this, [this] { runRefresh(); }};
};

} // namespace merovin
