#pragma once

#include "app/design/widgets/merovin_text_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace merovin {

class MerovinInputFrame;
class MerovinIconButton;

struct MerovinSearchFieldOptions {
    MerovinTextController* controller = nullptr; // none: the field makes and owns one
    QString hint;
    std::function<void(const QString&)> onChanged;
    std::function<void(const QString&)> onSubmitted;
    std::function<void()> onClear;
    bool autofocus = false;
    std::optional<int> width;
};

// The search box: magnifier, text and, while there is text, a clear button.
class MerovinSearchField : public QWidget {
    Q_OBJECT
public:
    explicit MerovinSearchField(const MerovinSearchFieldOptions& options, QWidget* parent = nullptr);
    MerovinTextController* controller() const { return controller_; }
    QLineEdit* lineEdit() const { return line_; }
    bool clearShown() const;
    void clear();

private:
    void sync();

    MerovinSearchFieldOptions options_;
    QPointer<MerovinTextController> controller_;
    QLineEdit* line_;
    MerovinInputFrame* frame_;
    MerovinIconButton* clear_;
};

} // namespace merovin
