#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace merovin {

// A page that covers its window below the window strip and follows the window's size; it holds one
// content widget and deletes itself once closed.
class DesignerPage : public QWidget {
public:
    DesignerPage(QWidget* window, QWidget* content);

    QWidget* content() const { return content_; }
    // Hides and deletes the page; the earlier focus owner of the window gets the focus back.
    void closePage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> content_;
    QPointer<QWidget> opener_;
};

} // namespace merovin
