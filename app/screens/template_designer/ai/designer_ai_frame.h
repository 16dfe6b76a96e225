#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace merovin {

// The frame of an AI panel: the content centred up to `maxWidth` and scrolling, with a "Back" link above it
// when `onBack` is given; headings are centred title and grey subtitle.
class DesignerAiFrame : public QWidget {
public:
    DesignerAiFrame(int maxWidth, std::function<void()> onBack, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    void addHeading(const QString& title, const QString& subtitle = QString());
    // A centred link button.
    QWidget* addLink(const QString& key, const QString& label, std::function<void()> onPressed);

private:
    QVBoxLayout* column_;
};

} // namespace merovin
