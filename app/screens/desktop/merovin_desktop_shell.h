#pragma once

#include "app/screens/desktop/desktop_nav_destinations.h"
#include "app/screens/desktop/sidebar_account.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace merovin {

class DesktopBackRegistry;

enum class DesktopWindowChrome { windows, plain };

// Everything the frame shows; the main shell owns the values.
struct MerovinDesktopShellData {
    std::vector<DesktopNavDestination> destinations;
    std::optional<int> selectedDestination;
    std::function<void(const QString& location)> navigate;
    bool collapsed = false;
    std::function<void()> toggle;
    DesktopSidebarAccount account;
    std::function<void()> back;
    QWidget* content = nullptr;
    DesktopWindowChrome chrome = DesktopWindowChrome::windows;
    // The sidebar's reader status row for the collapsed flag; none shows nothing.
    std::function<QWidget*(bool collapsed)> readerStatus;
};

// The frame of every signed-in page: the 50 px window strip, the sidebar (72 or 248 px) with the
// destinations, the reader status and the account tile, and the page area. Owns the back registry:
// Alt+Left and the mouse back button ask the nested navigators newest first, then the shell's back.
class MerovinDesktopShell : public QWidget {
    Q_OBJECT
public:
    explicit MerovinDesktopShell(MerovinDesktopShellData data, QWidget* parent = nullptr);

    DesktopBackRegistry* backRegistry() const { return registry_; }
    bool collapsed() const { return data_.collapsed; }
    // The route of the highlighted destination; empty when none is.
    QString selectedRoute() const;
    // The back request of Alt+Left and the mouse back button.
    void back();
    // Shows other destinations, selection or account tile in the sidebar; the strip and the page area stay, and so
    // do the sidebar's footer (the reader's status, the account tile) when it shows the same.
    void showSidebar(std::vector<DesktopNavDestination> destinations, std::optional<int> selected,
                     DesktopSidebarAccount account);
    // Shows other content in the page area (taking it); the strip and the sidebar stay. The old content goes.
    void showContent(QWidget* content);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent*) override;

private:
    // What the sidebar's footer shows: the account tile, whether it is the selected one and the settings label.
    struct Footer {
        DesktopSidebarAccount account;
        bool selected = false;
        QString settingsLabel;
        bool operator==(const Footer&) const = default;
    };
    QWidget* buildStrip();
    QWidget* buildSidebar();
    QWidget* buildTiles(QWidget* parent) const;
    std::optional<int> settingsIndex() const;
    Footer footer() const;

    MerovinDesktopShellData data_;
    DesktopBackRegistry* registry_;
    QHBoxLayout* row_ = nullptr;
    QWidget* sidebar_ = nullptr;
    QScrollArea* tilesArea_ = nullptr; // the sidebar's list of destinations
    QVBoxLayout* pageLayout_ = nullptr;
};

// The full-window frame with the window strip (logo at the start) over a body, for the shell's loading
// and error frames.
class MerovinDesktopFrame : public QWidget {
    Q_OBJECT
public:
    MerovinDesktopFrame(QWidget* body, DesktopWindowChrome chrome = DesktopWindowChrome::windows,
                        QWidget* parent = nullptr);

    // Places the page under the strip, for a frame made without one.
    void setBody(QWidget* body);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace merovin
