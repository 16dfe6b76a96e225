/*
 * Builds a framed line edit whose text is kept in step with a text controller. Typing goes from
 * the line to the controller and then to the caller's callback; changes made on the controller
 * come back through its signal, which refreshes the line, the clear button and the frame's empty
 * state. Only typing and the clear action call the change callback, so a caller setting the
 * controller's text gets no echo.
 */
#include "app/design/widgets/merovin_search_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "app/design/theme/merovin_field_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_field_decoration.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"

namespace merovin {

using namespace palette;

MerovinSearchField::MerovinSearchField(const MerovinSearchFieldOptions& options, QWidget* parent)
    : QWidget(parent), options_(options), controller_(options.controller)
{
    // A controller made here is a child of the field and dies with it; one passed in keeps its own
    // parent. options_.controller stays null in the first case, so use controller_.
    if (!controller_) {
        controller_ = new MerovinTextController({}, this);
    }
    line_ = new QLineEdit(controller_->text());
    line_->setObjectName("merovin-search-input");
    line_->setFrame(false);
    const MerovinFieldMetrics& m = kFieldMetrics;
    line_->setFixedHeight(m.lineHeight);
    line_->setFont(merovinFont(m.text));
    line_->setPlaceholderText(options.hint);
    const QColor accent = color(kAccent);
    line_->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:white;"
                                        "selection-background-color:rgba(%1,%2,%3,%4);}")
                             .arg(accent.red())
                             .arg(accent.green())
                             .arg(accent.blue())
                             .arg(m.selectionAlpha));
    QPalette pal = line_->palette();
    pal.setColor(QPalette::PlaceholderText, color(kSecondary));
    line_->setPalette(pal);
    clear_ =
        new MerovinIconButton(MerovinIcon::filled("close"), merovinKitText(MerovinKitText::clear), [this] { clear(); });
    clear_->setObjectName("merovin-search-clear");
    clear_->setFixedSize(m.suffixButton);
    MerovinFieldDecoration decoration;
    decoration.prefixIcon = MerovinIcon::filled("search");
    decoration.suffix = clear_;
    frame_ = new MerovinInputFrame(line_, decoration, MerovinInputFrame::searchLook());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // Focus given to the field lands in the line edit.
    setFocusProxy(line_);
    if (options.width) {
        setFixedWidth(*options.width);
    }
    if (options.autofocus) {
        setMerovinAutofocus(line_);
    }
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The controller is updated first, so a callback that reads it finds the new text.
        controller_->setText(text);
        if (options_.onChanged) {
            options_.onChanged(text);
        }
    });
    connect(line_, &QLineEdit::returnPressed, this, [this] {
        if (options_.onSubmitted) {
            options_.onSubmitted(line_->text());
        }
    });
    connect(controller_, &MerovinTextController::changed, this, &MerovinSearchField::sync);
    // Brings the button and frame in line with the initial text, before any change signal.
    sync();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

bool MerovinSearchField::clearShown() const
{
    // isHidden() reflects the explicit setVisible call in sync, so the answer holds even while the
    // window is not shown; isVisible() would be false then.
    return !clear_->isHidden();
}

void MerovinSearchField::clear()
{
    controller_->clear();
    // QLineEdit emits textEdited for user edits only, so clearing from code has to report the
    // empty text itself. onClear follows onChanged.
    if (options_.onChanged) {
        options_.onChanged(QString());
    }
    if (options_.onClear) {
        options_.onClear();
    }
}

void MerovinSearchField::sync()
{
    // After typing the texts already match; setting the text again would move the cursor to the
    // end and drop the undo history.
    if (line_->text() != controller_->text()) {
        line_->setText(controller_->text());
    }
    clear_->setVisible(!controller_->text().isEmpty());
    frame_->setEmpty(controller_->text().isEmpty());
}

} // namespace merovin
