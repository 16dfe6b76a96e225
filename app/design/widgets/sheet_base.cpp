/*
 * Places a sheet's rows either in the standard form or straight in the sheet's frame. Both ways
 * keep their row box in body_ and update it in place on later calls.
 */
#include "app/design/widgets/sheet_base.h"

#include "app/design/widgets/merovin_form_sheet.h"

#include <QVBoxLayout>

namespace merovin {

SheetBase::SheetBase(QWidget* parent) : KeptRowsBase(parent)
{
}

SheetBase::~SheetBase() = default;

MerovinFormSheet* SheetBase::form() const
{
    return form_;
}

void SheetBase::showForm(const SheetFormView& view)
{
    // Icon, trailing view, progress bar, scrollability and maximum width are read on this first
    // pass only; changing them in a later view has no effect while the form exists.
    if (!form_) {
        auto* body = new KeptRowBox(Qt::Vertical, QMargins(), view.spacing);
        body->setRows(view.rows);
        body_ = body;
        MerovinFormSheetData data;
        data.title = view.title;
        data.icon = view.icon;
        data.trailing = view.trailing ? view.trailing() : nullptr;
        data.progress = view.progress ? view.progress() : nullptr;
        data.body = body;
        data.actions = view.actions;
        data.scrollable = view.scrollable;
        data.maxWidth = view.maxWidth;
        data.busy = view.busy;
        form_ = new MerovinFormSheet(data);
        form_->setNotice(view.notice);
        frameLayout()->addWidget(form_);
        return;
    }
    form_->setTitle(view.title);
    body_->setSpacing(view.spacing);
    body_->setRows(view.rows);
    form_->setNotice(view.notice);
    form_->setActions(view.actions);
    form_->setBusy(view.busy);
}

void SheetBase::showRows(const QList<QWidget*>& rows, int spacing)
{
    // A box that already exists is reused where it is, with its spacing and rows replaced.
    if (!body_) {
        body_ = new KeptRowBox(Qt::Vertical, QMargins(), spacing);
        frameLayout()->addWidget(body_);
    }
    body_->setSpacing(spacing);
    body_->setRows(rows);
}

} // namespace merovin
