#pragma once

#include "app/design/theme/merovin_tile_metrics.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"

namespace merovin {

struct MerovinSettingsTileData {
    MerovinIcon icon;
    QWidget* leading = nullptr;
    QString title;
    bool titleIsValue = false; // a name or number: drawn in its own reading direction
    std::optional<QString> subtitle;
    std::optional<QColor> subtitleColor;
    QWidget* trailing = nullptr;
    std::function<void()> onTap;
    bool destructive = false;
    bool enabled = true;
    QWidget* content = nullptr;
    QMargins padding = kSettingsTileMetrics.padding;
    bool buttonSemantics = true;
};

// The general settings row.
class MerovinSettingsTile : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit MerovinSettingsTile(const MerovinSettingsTileData& data, QWidget* parent = nullptr);
    bool showsChevron() const { return chevron_; }
    bool tileEnabled() const { return enabled_; }

private:
    bool chevron_ = false;
    bool enabled_;
};

// Ready-made trailing views of settings tiles.
struct MerovinTrailing {
    static QWidget* button(const QString& label, std::function<void()> onPressed, bool busy = false);
    static QWidget* status(const QColor& color, bool chevron = true, const QString& label = {});
    static QWidget* label(const QString& text);
    static QWidget* busy();
    static QWidget* value(const QString& text);
};

// The toolkit-style switch: white thumb, accent track when on.
class MerovinSwitch : public QWidget {
    Q_OBJECT
public:
    MerovinSwitch(bool value, std::function<void(bool)> onChanged, bool readOnly = false, QWidget* parent = nullptr);
    bool value() const { return value_; }
    void setValue(bool value);
    bool interactive() const { return static_cast<bool>(onChanged_) && !readOnly_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    bool value_;
    std::function<void(bool)> onChanged_;
    bool readOnly_;
};

struct MerovinSwitchTileData {
    MerovinIcon icon;
    QMargins padding = kSettingsTileMetrics.padding;
    QWidget* leading = nullptr;
    QString title;
    std::optional<QString> subtitle;
    bool value = false;
    std::function<void(bool)> onChanged;
    bool readOnly = false;
};

// A settings row with a switch; tapping the row toggles like the switch.
MerovinSettingsTile* makeMerovinSwitchTile(const MerovinSwitchTileData& data);
// Shows `value` on a switch tile's switch, in place (the tile keeps its focus); false when `tile` has none.
bool setMerovinSwitchTileValue(QWidget* tile, bool value);

struct MerovinAccountTileData {
    QString name;
    std::optional<QString> email;
    std::optional<QString> photoUrl;
    QString initial;
    std::function<void()> onTap;
};

// The account row at the top of the settings screen.
class MerovinAccountTile : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit MerovinAccountTile(const MerovinAccountTileData& data, QWidget* parent = nullptr);
};

// A round avatar showing an initial (the photo is drawn by the account avatar of the account screens).
class MerovinInitialAvatar : public QWidget {
    Q_OBJECT
public:
    MerovinInitialAvatar(const QString& initial, int radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString initial_;
};

struct MerovinListTileData {
    QWidget* leading = nullptr;
    QString title;
    std::optional<QString> subtitle;
    int subtitleMaxLines = 1;
    bool showChevron = false;
    std::function<void()> onTap;
    QWidget* trailing = nullptr;
};

// A list row with a leading avatar.
class MerovinListTile : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit MerovinListTile(const MerovinListTileData& data, QWidget* parent = nullptr);
    bool showsChevron() const { return chevron_; }

private:
    bool chevron_ = false;
};

} // namespace merovin
