#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_buttons.h"

class QHBoxLayout;
class QVBoxLayout;

namespace merovin {

class MerovinText;

// A route-like holder of pages (an inner navigator, a stack of pages): the page back button pops it
// when it has something to go back to.
class MerovinRouteScope {
public:
    virtual ~MerovinRouteScope() = default;
    // True when a route lies below the current one or local history implies a back button.
    virtual bool impliesBackButton() const = 0;
    // Pops the current route if its guards allow it.
    virtual void maybePop() = 0;
};

// The shell's back action for the current location, placed around the shell's content.
class MerovinBackScope : public QWidget {
    Q_OBJECT
public:
    explicit MerovinBackScope(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setParentRoute(const std::optional<QString>& parentRoute, std::function<void()> onBack);
    std::optional<QString> parentRoute() const { return parentRoute_; }
    std::function<void()> onBack() const { return onBack_; }

    static MerovinBackScope* maybeOf(const QWidget* widget);
    // The back button for a compact screen's own app bar, or none.
    static QWidget* leadingOrNull(const QWidget* widget);
    static std::optional<int> titleSpacingOrNull(const QWidget* widget);

signals:
    // Emitted when the parent route changes (dependent pages rebuild their bars).
    void changed();

private:
    std::optional<QString> parentRoute_;
    std::function<void()> onBack_;
};

// The back action of a page: pop the enclosing route when it can go back, else the shell's back.
std::function<void()> resolveMerovinBack(const QWidget* widget);

// The 48 by 48 back arrow.
class MerovinBackButton : public MerovinIconButton {
    Q_OBJECT
public:
    explicit MerovinBackButton(std::function<void()> onPressed, QWidget* parent = nullptr);
};

// The page's 56 px title bar with an optional bar below it.
class MerovinPageAppBar : public QWidget {
    Q_OBJECT
public:
    MerovinPageAppBar(const QString& title, const QList<QWidget*>& actions, QWidget* bottom = nullptr,
                      std::optional<int> maxWidth = std::nullopt, QWidget* parent = nullptr);
    int preferredHeight() const;
    bool hasBackButton() const;
    void refreshBack();
    void setTitle(const QString& title);
    // Shows these actions after the title in place of those there, which go.
    void setActions(const QList<QWidget*>& actions);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    static void addActions(QHBoxLayout* row, const QList<QWidget*>& actions);

    QWidget* titleRow_;
    QWidget* bottom_;
    QPointer<QWidget> backButton_;
    QWidget* leadingGap_;
    MerovinText* titleText_;
    QString title_;
};

struct MerovinPageData {
    QString title;
    QList<QWidget*> actions;
    QWidget* bottom = nullptr;
    QWidget* body = nullptr;
    bool scrollable = false;
    std::optional<int> maxWidth;
    QWidget* footer = nullptr;
    std::optional<QList<QWidget*>> sections;
};

// The frame of every screen: the app bar over a body (or a scrolling list of sections).
class MerovinPage : public QWidget {
    Q_OBJECT
public:
    explicit MerovinPage(const MerovinPageData& data, QWidget* parent = nullptr);
    MerovinPageAppBar* appBar() const { return appBar_; }
    QList<QWidget*> sections() const { return sections_; }

    // A page of sections: lays out these sections in this order (the widgets listed before stay the same
    // objects, and the list keeps its scroll position); sections left out are the caller's to hide or delete.
    void setSections(const QList<QWidget*>& sections);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void placeSections();

    MerovinPageAppBar* appBar_;
    QVBoxLayout* sectionsLayout_ = nullptr;
    QList<QWidget*> sections_;
    QWidget* footer_ = nullptr;
};

// The 34 by 34 add button of page headers.
class HeaderAddButton : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit HeaderAddButton(std::function<void()> onTap, const QString& tooltip = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    void applyForm();
};

} // namespace merovin
