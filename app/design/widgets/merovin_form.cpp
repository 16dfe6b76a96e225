/*
 * Validates or resets the fields found at any depth below the form at the time of the call, and
 * finds the form that encloses a widget.
 */
#include "app/design/widgets/merovin_form.h"

namespace merovin {

bool MerovinForm::validate()
{
    bool valid = true;
    for (MerovinFormField* field : findChildren<MerovinFormField*>()) {
        // The field's call stands before && so that it still runs, and shows its error, after an
        // earlier field has failed.
        valid = field->validate() && valid;
    }
    return valid;
}

void MerovinForm::reset()
{
    for (MerovinFormField* field : findChildren<MerovinFormField*>()) {
        field->reset();
    }
}

MerovinForm* MerovinForm::of(const QWidget* inside)
{
    // The search starts at the parent, so a form passed in finds an outer form, never itself.
    for (QWidget* w = inside ? inside->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<MerovinForm*>(w)) {
            return form;
        }
    }
    return nullptr;
}

} // namespace merovin
