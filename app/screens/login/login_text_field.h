#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace merovin {

class LoginFieldBox;

// The sign-in screen's outlined field: the label always above, the outline white while focused, red with an
// error text below, faint while disabled; optionally obscured with an eye button that flips it.
class LoginTextField : public QWidget {
    Q_OBJECT
public:
    LoginTextField(const QString& objectName, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QString text() const { return edit_->text(); }
    void setText(const QString& text) { edit_->setText(text); }
    void setLabel(const QString& label);
    void setHint(const QString& hint);
    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const { return error_; }
    void setFieldEnabled(bool enabled);
    // Shows the eye button; `onToggle` flips the owner's obscured flag.
    void setObscurable(bool obscured, std::function<void()> onToggle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the outline and the input's text show: set again only when it changes.
    struct Look {
        bool enabled = false;
        bool focused = false;
        bool error = false;
        bool operator==(const Look&) const = default;
    };
    void restyle();

    QLabel* label_;
    LoginFieldBox* box_;
    QLineEdit* edit_ = nullptr;
    QToolButton* eye_ = nullptr;
    QLabel* errorLabel_;
    std::optional<QString> error_;
    std::function<void()> onToggle_;
    std::optional<Look> look_;
};

} // namespace merovin
