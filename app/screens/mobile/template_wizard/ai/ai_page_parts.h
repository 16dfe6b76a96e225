#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class QScrollArea;

namespace merovin {

// A full AI page on the wizard's dark background: the back arrow in the top start corner (when given),
// the account button in the top end corner, and the content with side margins, scrolling when asked.
// The content column is centred vertically when it is shorter than the page.
class AiScaffold : public QWidget {
    Q_OBJECT
public:
    AiScaffold(std::function<void()> onBack, QWidget* accountButton, bool scrollable, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    QVBoxLayout* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

// Centred white 24 extra bold.
QWidget* aiHeading(const QString& text);
// Centred grey 14.
QWidget* aiSubheading(const QString& text);
// A line, "or" in small grey type, a line.
QWidget* aiOrDivider(const QString& text);

} // namespace merovin
