#pragma once

#include "app/design/theme/merovin_sheet_metrics.h"
#include "app/design/widgets/kept_rows_base.h"
#include "app/design/widgets/merovin_icon.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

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

// The base of every sheet and dialog: it keeps the sheet's rows by key (KeptRowsBase), and in refresh() the sheet
// asks for every row it shows with row() and places them with showForm() or showRows(). A row whose view is
// unchanged keeps its widget, so an update keeps the keyboard focus, the scroll position and the pointer's
// place; the form itself is built once and updated in place.
class SheetBase : public KeptRowsBase {
    Q_OBJECT
public:
    explicit SheetBase(QWidget* parent = nullptr);
    ~SheetBase() override;

    // The form built by the first showForm(); none before.
    MerovinFormSheet* form() const;

protected:
    // Shows the state in the standard form sheet (built by the first call; its title, rows, notice, actions
    // and busy state follow each later call in place).
    void showForm(const SheetFormView& view);
    // Shows these rows in this order filling the sheet, for a sheet with a layout of its own.
    void showRows(const QList<QWidget*>& rows, int spacing = 0);

private:
    QPointer<MerovinFormSheet> form_;
    QPointer<KeptRowBox> body_;
};

} // namespace merovin
