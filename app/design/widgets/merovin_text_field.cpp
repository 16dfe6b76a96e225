/*
 * Wraps a QLineEdit or a QPlainTextEdit as a form field and keeps it in step with a text
 * controller. What the user types goes through onEdited(): formatters, length limit, correction of
 * the editor, controller, then validation and callbacks. What a program sets on the controller
 * comes back through syncFromController(), which skips those steps. Both paths raise syncing_
 * while they write, so that neither sets off the other. accepted_ holds the last text taken from
 * either side and is what the next edit is compared with.
 */
#include "app/design/widgets/merovin_text_field.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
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

namespace {

QString editorStyle()
{
    const QColor accent = color(kAccent);
    return QStringLiteral("background:transparent;border:none;padding:0;margin:0;color:white;"
                          "selection-background-color:rgba(%1,%2,%3,%4);selection-color:white;")
        .arg(accent.red())
        .arg(accent.green())
        .arg(accent.blue())
        .arg(kFieldMetrics.selectionAlpha);
}

void styleEditor(QWidget* editor)
{
    editor->setFont(merovinFont(kFieldMetrics.text));
    // The selector names the editor's own class, so the rules do not spread to child widgets such
    // as scroll bars.
    editor->setStyleSheet(editor->metaObject()->className() + QStringLiteral("{") + editorStyle() + "}");
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::PlaceholderText, color(kMuted));
    pal.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(pal);
}

} // namespace

MerovinTextField::MerovinTextField(const MerovinTextFieldOptions& options, QWidget* parent)
    : MerovinFormField(parent), options_(options), controller_(options.controller)
{
    if (!controller_) {
        // As a child of the field, this fallback controller is destroyed with it.
        controller_ = new MerovinTextController({}, this);
    }
    // An obscured field is single-line whatever the other options say, because only QLineEdit has
    // a password echo mode. A maxLines of 0 or less also selects the multi-line editor.
    const bool multiLine =
        !options.obscure && (options.maxLines != 1 || options.keyboardType == MerovinKeyboardType::multiline);
    QWidget* editor = nullptr;
    if (multiLine) {
        multi_ = new QPlainTextEdit;
        multi_->setFrameShape(QFrame::NoFrame);
        multi_->document()->setDocumentMargin(0);
        multi_->setTabChangesFocus(true);
        multi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        styleEditor(multi_);
        // Read after styleEditor(), which sets the font being measured.
        const int lineHeight = QFontMetrics(multi_->font()).lineSpacing();
        const MerovinFieldMetrics& m = kFieldMetrics;
        const int lines = qMax(1, options.maxLines > 0 ? options.maxLines : m.multiLineDefaultLines);
        // maxLines sets only the height here, not how many lines can be typed. The count is capped
        // at multiLineShownLines, but a larger minLines wins over that cap.
        multi_->setFixedHeight(lineHeight * qMax(options.minLines, qMin(lines, m.multiLineShownLines)) +
                               m.multiLineExtra);
        // The initial text is set before textChanged is connected, so it does not pass through
        // onEdited() as if the user had typed it.
        multi_->setPlainText(controller_->text());
        multi_->setReadOnly(options.readOnly);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (!syncing_) {
                onEdited(multi_->toPlainText());
            }
        });
        editor = multi_;
    } else {
        line_ = new QLineEdit;
        line_->setFrame(false);
        line_->setFixedHeight(kFieldMetrics.lineHeight);
        styleEditor(line_);
        line_->setText(controller_->text());
        line_->setReadOnly(options.readOnly);
        if (options.obscure) {
            line_->setEchoMode(QLineEdit::Password);
        }
        connect(line_, &QLineEdit::textEdited, this, &MerovinTextField::onEdited);
        // Moving the cursor or selecting hands the new range to the controller; without a
        // selection, start and end are both the cursor position. The flag stops the controller's
        // changed() from setting the selection again in the middle of the user's action.
        connect(line_, &QLineEdit::cursorPositionChanged, this, [this] {
            if (!syncing_) {
                syncing_ = true;
                const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
                const int end = line_->hasSelectedText() ? line_->selectionEnd() : line_->cursorPosition();
                controller_->setValue(line_->text(), start, end);
                syncing_ = false;
            }
        });
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            if (options_.onSubmitted) {
                options_.onSubmitted(line_->text());
            }
        });
        editor = line_;
    }
    if (options.keyboardType == MerovinKeyboardType::url || options.keyboardType == MerovinKeyboardType::phone ||
        options.keyboardType == MerovinKeyboardType::email) {
        // Addresses and numbers read left to right in every language.
        editor->setLayoutDirection(Qt::LeftToRight);
    }
    applyTextAlignment();
    accepted_ = controller_->text();
    editor->installEventFilter(this);
    MerovinFieldDecorationArgs args;
    args.hint = options.placeholder;
    args.helper = options.helper;
    args.required = options.required;
    args.invalid = options.invalid;
    if (options.obscure) {
        reveal_ =
            new MerovinIconButton(MerovinIcon::outlined("visibility"), merovinKitText(MerovinKitText::showPassword),
                                  [this] { setRevealed(!revealed_); });
        // Clicking the button leaves the keyboard focus in the editor, so typing can go on after
        // the text is shown or hidden.
        reveal_->setFocusPolicy(Qt::NoFocus);
        reveal_->setFixedSize(kFieldMetrics.suffixButton);
        args.suffix = reveal_;
    }
    frame_ = new MerovinInputFrame(editor, merovinFieldDecoration(options.label, args), MerovinInputFrame::fieldLook());
    frame_->setEmpty(controller_->text().isEmpty());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    setFocusProxy(editor);
    setEnabled(options.enabled);
    if (options.autofocus) {
        setMerovinAutofocus(editor);
    }
    // Connected after the editor and the frame exist, since syncFromController() writes to both.
    connect(controller_, &MerovinTextController::changed, this, &MerovinTextField::syncFromController);
    refreshRevealButton();
    refreshPlaceholder();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget* MerovinTextField::editorWidget() const
{
    // The constructor creates exactly one of the two editors, so the result is not null once it
    // has run.
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(multi_);
}

QString MerovinTextField::text() const
{
    // The QPointer turns null when the controller's owner destroys it first; the text then reads
    // as empty.
    return controller_ ? controller_->text() : QString();
}

void MerovinTextField::onEdited(const QString& proposed)
{
    QString next = proposed;
    // Formatters run in list order, each taking the result of the one before, while the old text
    // stays the last accepted one. The length limit comes last, so characters already filtered out
    // do not use up its places.
    for (const auto& formatter : options_.inputFormatters) {
        next = formatter(accepted_, next);
    }
    next = merovinLimitEdit(accepted_, next, options_.maxLength);
    syncing_ = true;
    if (line_ && next != proposed) {
        // The cursor is read before setText(), which moves it to the end, and goes back by the
        // number of characters removed. With a digits filter, typing "a" inside "12" proposes
        // "1a2" with the cursor at 2; the text returns to "12" and the cursor to 2 - 1 = 1.
        const int cursor = line_->cursorPosition() - static_cast<int>(proposed.size() - next.size());
        line_->setText(next);
        line_->setCursorPosition(qBound(0, cursor, static_cast<int>(next.size())));
    } else if (multi_ && next != proposed) {
        multi_->setPlainText(next);
        multi_->moveCursor(QTextCursor::End);
    }
    const int cursor = line_ ? line_->cursorPosition() : static_cast<int>(next.size());
    // Compared before accepted_ is overwritten. A rejected key still has the editor corrected and
    // the cursor reported, but causes no validation and no callback.
    const bool changed = next != accepted_;
    accepted_ = next;
    controller_->setValue(next, cursor, cursor);
    syncing_ = false;
    frame_->setEmpty(next.isEmpty());
    if (!changed) {
        return;
    }
    interacted_ = true;
    if (options_.autovalidateMode == MerovinAutovalidateMode::onUserInteraction ||
        options_.autovalidateMode == MerovinAutovalidateMode::always) {
        validate();
    }
    if (options_.onChanged) {
        options_.onChanged(next);
    }
    if (MerovinForm* form = MerovinForm::of(this)) {
        form->notifyChanged();
    }
}

void MerovinTextField::syncFromController()
{
    if (syncing_ || !controller_) {
        return;
    }
    syncing_ = true;
    const QString text = controller_->text();
    // Text from the controller is accepted as it is, without formatters or length limit, and
    // becomes the base for the next edit.
    accepted_ = text;
    if (line_) {
        if (line_->text() != text) {
            line_->setText(text);
        }
        if (controller_->selectionStart() == controller_->selectionEnd()) {
            line_->setCursorPosition(controller_->selectionEnd());
        } else {
            line_->setSelection(controller_->selectionStart(),
                                controller_->selectionEnd() - controller_->selectionStart());
        }
    } else if (multi_ && multi_->toPlainText() != text) {
        // The multi-line editor takes over the text only, not the selection, and is left alone
        // when its text is already equal.
        multi_->setPlainText(text);
    }
    frame_->setEmpty(text.isEmpty());
    syncing_ = false;
}

bool MerovinTextField::validate()
{
    QString error;
    if (options_.validator) {
        // No value and an empty message both mean valid, and both clear an error shown earlier.
        error = options_.validator(text()).value_or(QString());
    }
    frame_->setErrorText(error);
    return error.isEmpty();
}

QString MerovinTextField::errorText() const
{
    return frame_->decoration().errorText;
}

void MerovinTextField::setInvalid(bool invalid)
{
    MerovinFieldDecoration d = frame_->decoration();
    d.invalid = invalid;
    frame_->setDecoration(d);
}

void MerovinTextField::setRevealed(bool revealed)
{
    // Set first, because refreshRevealButton() picks the icon and tooltip from it. They name what
    // the next click does, not the present state.
    revealed_ = revealed;
    if (line_ && options_.obscure) {
        line_->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    }
    refreshRevealButton();
}

void MerovinTextField::refreshRevealButton()
{
    if (!reveal_) {
        return;
    }
    reveal_->setIcon(MerovinIcon::outlined(revealed_ ? "visibility_off" : "visibility"));
    reveal_->setTooltipText(merovinKitText(revealed_ ? MerovinKitText::hidePassword : MerovinKitText::showPassword));
}

void MerovinTextField::refreshPlaceholder()
{
    // The hint shows while the label floats (or when there is no label).
    const bool show = !options_.label || frame_->focusedLook();
    const QString hint = show ? options_.placeholder : QString();
    if (line_) {
        line_->setPlaceholderText(hint);
    } else if (multi_) {
        multi_->setPlaceholderText(hint);
    }
}

void MerovinTextField::applyTextAlignment()
{
    // The text lines up with the field's label whatever it reads in (a phone number reads left to right): the
    // start edge of the field's own direction, not of the text.
    Qt::Alignment horizontal = options_.textAlign & Qt::AlignHorizontal_Mask;
    if (horizontal & (Qt::AlignLeft | Qt::AlignRight)) {
        if (isRightToLeft()) {
            // The exclusive or swaps left for right. AlignLeft in a right-to-left field becomes
            // AlignRight, and AlignAbsolute then keeps the editor from mirroring it by its own
            // direction. The options keep the unswapped value, so repeated calls do not flip it
            // back; centred text is not touched.
            horizontal ^= Qt::AlignLeft | Qt::AlignRight;
        }
        horizontal |= Qt::AlignAbsolute;
    }
    if (line_) {
        line_->setAlignment(horizontal | Qt::AlignVCenter);
    } else if (multi_) {
        QTextOption option = multi_->document()->defaultTextOption();
        option.setAlignment(horizontal);
        multi_->document()->setDefaultTextOption(option);
    }
}

void MerovinTextField::changeEvent(QEvent* event)
{
    MerovinFormField::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        applyTextAlignment();
    }
}

bool MerovinTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editorWidget()) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // A filter sees the event before the editor handles it, so the refresh is queued until
            // the focus change has gone through and focusedLook() can be read. With the field as
            // context, the call is dropped if the field is destroyed first. onFocusLost runs at
            // once.
            QMetaObject::invokeMethod(
                this, [this] { refreshPlaceholder(); }, Qt::QueuedConnection);
            if (event->type() == QEvent::FocusOut && onFocusLost) {
                onFocusLost();
            }
        }
    }
    return MerovinFormField::eventFilter(watched, event);
}

} // namespace merovin
