/*
 * Declares the general text field together with the options that configure it; the field keeps its
 * own copy of the options, so changing the caller's struct after construction has no effect.
 */
#pragma once

#include "app/design/widgets/merovin_text_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_form.h"
#include "app/design/widgets/merovin_text_limits.h"

class QLineEdit;
class QPlainTextEdit;

namespace merovin {

class MerovinInputFrame;
class MerovinIconButton;

// phone, email and url force the editor to read left to right, and multiline selects the
// multi-line editor unless the text is obscured.
enum class MerovinKeyboardType { text, number, decimal, phone, email, url, name, multiline };
enum class MerovinAutovalidateMode { disabled, onUserInteraction, always };

struct MerovinTextFieldOptions {
    MerovinTextController* controller = nullptr; // required; owned by the caller
    std::optional<QString> label;
    QString placeholder;
    QString helper;
    bool required = false;
    // Returns the error message, or no value when the text is valid.
    std::function<std::optional<QString>(const QString&)> validator;
    MerovinAutovalidateMode autovalidateMode = MerovinAutovalidateMode::disabled;
    MerovinKeyboardType keyboardType = MerovinKeyboardType::text;
    QList<MerovinInputFormatter> inputFormatters;
    int maxLength = -1; // graphemes; -1: no limit
    int maxLines = 1;
    int minLines = 1;
    // Left means the start edge: in a right-to-left field it becomes the right one.
    Qt::Alignment textAlign = Qt::AlignLeft;
    bool autofocus = false;
    bool enabled = true;
    bool readOnly = false;
    bool obscure = false;
    bool invalid = false;
    // Runs after a user edit that changed the accepted text, not after changes made through the
    // controller.
    std::function<void(const QString&)> onChanged;
    // Runs when Return is pressed in the single-line editor; the multi-line editor does not call
    // it.
    std::function<void(const QString&)> onSubmitted;
};

// The kit's general text field.
class MerovinTextField : public MerovinFormField {
    Q_OBJECT
public:
    explicit MerovinTextField(const MerovinTextFieldOptions& options, QWidget* parent = nullptr);

    bool validate() override;
    QString errorText() const;
    QString text() const;
    bool revealed() const { return revealed_; }
    void setRevealed(bool revealed);
    void setInvalid(bool invalid);
    QWidget* editorWidget() const;
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* plainTextEdit() const { return multi_; }
    MerovinInputFrame* frame() const { return frame_; }
    MerovinTextController* controller() const { return controller_; }
    // Called whenever the editor loses focus (the number field commits then).
    std::function<void()> onFocusLost;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onEdited(const QString& proposed);
    void syncFromController();
    void refreshRevealButton();
    void refreshPlaceholder();
    void applyTextAlignment();

    MerovinTextFieldOptions options_;
    QPointer<MerovinTextController> controller_;
    MerovinInputFrame* frame_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    MerovinIconButton* reveal_ = nullptr;
    bool revealed_ = false;
    bool interacted_ = false;
    // True while the field itself writes to the editor or the controller; handlers that see it set
    // ignore the resulting signals.
    bool syncing_ = false;
    QString accepted_;
};

} // namespace merovin
