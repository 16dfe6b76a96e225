#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"

namespace merovin {

class MerovinIconButton;

// A 40 by 40 rounded tile with an image (loaded by the caller) or an icon.
class MerovinImageTile : public QWidget {
    Q_OBJECT
public:
    MerovinImageTile(const std::optional<QString>& imageUrl, const MerovinIcon& icon, bool dimmed = false,
                     bool selected = false, QWidget* parent = nullptr);
    // Shows a loaded image; a null image keeps the icon (a failed load).
    void setImage(const QImage& image);
    bool showsIcon() const { return image_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MerovinIcon icon_;
    bool dimmed_;
    bool selected_;
    QImage image_;
};

struct MerovinSelectCardData {
    QWidget* leading = nullptr;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> badge;
    bool selected = false;
    bool dimmed = false;
    std::function<void()> onTap;
    MerovinIconButton* trailing = nullptr;
    bool radio = false;
    int subtitleMaxLines = 2;
};

// A selectable card.
class MerovinSelectCard : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit MerovinSelectCard(const MerovinSelectCardData& data, QWidget* parent = nullptr);
};

// The numbered leading box of reorderable rows.
class MerovinOrderLeading : public QWidget {
    Q_OBJECT
public:
    MerovinOrderLeading(int position, bool draggable, bool highlighted, bool enabled, QWidget* parent = nullptr);
    QWidget* handle() const { return handle_; }

private:
    QWidget* handle_;
};

} // namespace merovin
