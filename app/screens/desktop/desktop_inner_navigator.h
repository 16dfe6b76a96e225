#pragma once

#include "app/design/widgets/merovin_page.h"
#include "app/screens/desktop/desktop_back_registry.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace merovin {

// A nested navigator for a page that opens sub-pages inside the page area. It joins the nearest back
// registry while it is in the tree, so Alt+Left and the mouse back button pop its pages first.
class DesktopInnerNavigator : public QWidget, public MerovinRouteScope {
    Q_OBJECT
public:
    // `firstPage` builds the first page (owned by the navigator).
    explicit DesktopInnerNavigator(const std::function<QWidget*()>& firstPage, QWidget* parent = nullptr);
    ~DesktopInnerNavigator() override;

    void push(QWidget* page);
    bool canGoBack() const;
    int depth() const;
    QWidget* currentPage() const;

    bool impliesBackButton() const override { return canGoBack(); }
    void maybePop() override;

    // Goes back when it can; answers whether it did.
    bool handleBack();

protected:
    bool event(QEvent* event) override;

private:
    void joinRegistry();
    void leaveRegistry();

    QStackedLayout* stack_;
    QPointer<DesktopBackRegistry> registry_;
    DesktopBackRegistry::Token token_ = 0;
};

} // namespace merovin
