/*
 * Stores a field's text and selection and signals changed() after storing them, so that slots read
 * the new values; setting equal values is silent, which ends the echo between a controller and its
 * editor.
 */
#include "app/design/widgets/merovin_text_controller.h"

namespace merovin {

MerovinTextController::MerovinTextController(const QString& text, QObject* parent)
    : QObject(parent), text_(text), start_(static_cast<int>(text.size())), end_(static_cast<int>(text.size()))
{
}

void MerovinTextController::setText(const QString& text)
{
    setValue(text, static_cast<int>(text.size()), static_cast<int>(text.size()));
}

void MerovinTextController::setValue(const QString& text, int selectionStart, int selectionEnd)
{
    if (text == text_ && selectionStart == start_ && selectionEnd == end_) {
        return;
    }
    text_ = text;
    start_ = selectionStart;
    end_ = selectionEnd;
    emit changed();
}

} // namespace merovin
