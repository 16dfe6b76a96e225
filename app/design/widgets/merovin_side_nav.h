/*
 * Declares the sidebar tiles, which share one tappable box and differ in what their constructors
 * put into it. A caller passes the content, the tap callback and the collapsed flag at
 * construction. There are no setters for these here, so showing another selection, label or width
 * mode takes a new tile.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"

namespace merovin {

// The shared box of the sidebar tiles: accent tint when selected, a 2 px accent outline while focused
// by keyboard.
class MerovinSideNavBox : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinSideNavBox(bool selected, std::function<void()> onTap, bool collapsed, QWidget* parent = nullptr);
    bool focused() const { return focused_; }
    // The holder whose row the derived tiles fill; it lets mouse events through to the box.
    QWidget* contentHolder() const { return inner_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool selected_;
    // Follows the focus events in either highlight mode; painting also asks for keyboard mode
    // before it draws the outline.
    bool focused_ = false;
    QWidget* inner_;
};

class MerovinSideNavTile : public MerovinSideNavBox {
    Q_OBJECT
public:
    MerovinSideNavTile(const MerovinIcon& icon, const QString& label, bool selected, std::function<void()> onTap,
                       bool collapsed, QWidget* parent = nullptr);
};

class MerovinSideNavStatusTile : public MerovinSideNavBox {
    Q_OBJECT
public:
    MerovinSideNavStatusTile(const MerovinIcon& icon, const QString& label, const QColor& statusColor,
                             const QString& detail, std::function<void()> onTap, bool collapsed,
                             QWidget* parent = nullptr);
    static QString fullText(const QString& label, const QString& detail);
};

// Input of the account tile, read during construction.
struct MerovinSideNavAccountData {
    // May be null. The tile's layout reparents it, so the widget tree deletes it afterwards.
    QWidget* avatar = nullptr;
    QString name;
    std::optional<QString> subtitle;
    bool selected = false;
    std::function<void()> onTap;
    bool collapsed = false;
    MerovinIcon trailingIcon;
    // When not blank, it opens the tile's description.
    QString trailingLabel;
};

// Expanded, it shows the avatar, one or two text lines and a trailing icon; collapsed, just the
// avatar.
class MerovinSideNavAccountTile : public MerovinSideNavBox {
    Q_OBJECT
public:
    explicit MerovinSideNavAccountTile(const MerovinSideNavAccountData& data, QWidget* parent = nullptr);
    // The second line (none when blank or equal to the name) and the description.
    static std::optional<QString> secondLine(const QString& name, const std::optional<QString>& subtitle);
    static QString description(const MerovinSideNavAccountData& data);
};

} // namespace merovin
