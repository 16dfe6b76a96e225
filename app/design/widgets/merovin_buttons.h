#pragma once

#include <QString>
#include <functional>

#include "app/design/theme/mobile_button_theme.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"

class QHBoxLayout;

namespace merovin {

class MerovinSpinner;
class MerovinText;
class MerovinIconView;

enum class MerovinButtonSize { small, regular };

// The red button style.
MerovinButtonStyle merovinDestructiveButtonStyle();

// The kit's labelled button in four variants and two sizes; disabled without onPressed, and while busy
// (a spinner then leads the label and presses are ignored).
class MerovinButton : public MerovinTapTarget {
    Q_OBJECT
public:
    enum class Variant { primary, secondary, text, destructive };

    MerovinButton(const QString& label, std::function<void()> onPressed, Variant variant = Variant::primary,
                  MerovinButtonSize size = MerovinButtonSize::regular, const MerovinIcon& icon = {}, bool busy = false,
                  QWidget* parent = nullptr);

    static MerovinButton* secondary(const QString& label, std::function<void()> onPressed,
                                    MerovinButtonSize size = MerovinButtonSize::regular, const MerovinIcon& icon = {},
                                    bool busy = false);
    static MerovinButton* text(const QString& label, std::function<void()> onPressed,
                               MerovinButtonSize size = MerovinButtonSize::regular, const MerovinIcon& icon = {},
                               bool busy = false);
    static MerovinButton* destructive(const QString& label, std::function<void()> onPressed,
                                      MerovinButtonSize size = MerovinButtonSize::regular, const MerovinIcon& icon = {},
                                      bool busy = false);

    void setLabel(const QString& label);
    QString label() const;
    void setOnPressed(std::function<void()> onPressed);
    bool hasOnPressed() const { return static_cast<bool>(onPressed_); }
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    Variant variant() const { return variant_; }
    MerovinButtonSize size() const { return size_; }
    // Overrides the background colour (the confirmation sheet's confirm colour).
    void setBackgroundOverride(const QColor& color);
    // Overrides the label colour (the pickers' accent confirm button).
    void setForegroundOverride(const QColor& color);
    // The states the look is drawn for right now.
    MerovinControlStates states() const;
    QColor currentBackground() const;
    // The label and icon colour for the states right now.
    QColor currentForeground() const;
    const MerovinButtonStyle& style() const { return style_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // Gives the label and icon the current foreground; paintEvent only reads state.
    void applyForeground();

    std::function<void()> onPressed_;
    Variant variant_;
    MerovinButtonSize size_;
    MerovinIcon icon_;
    bool busy_;
    MerovinButtonStyle style_;
    std::optional<QColor> backgroundOverride_;
    std::optional<QColor> foregroundOverride_;
    QHBoxLayout* row_ = nullptr;
    MerovinText* label_ = nullptr;
    MerovinSpinner* spinner_ = nullptr;
    MerovinIconView* iconView_ = nullptr;
};

// The kit's 36 by 36 icon-only button with a tooltip.
class MerovinIconButton : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinIconButton(const MerovinIcon& icon, const QString& tooltip, std::function<void()> onPressed,
                      bool destructive = false, bool busy = false, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setBusy(bool busy);
    void setIcon(const MerovinIcon& icon);
    void setTooltipText(const QString& tooltip);
    bool enabledForPress() const { return static_cast<bool>(onPressed_) && !busy_; }
    QColor iconColor() const;
    bool busy() const { return busy_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refresh();

    MerovinIcon icon_;
    std::function<void()> onPressed_;
    bool destructive_;
    bool busy_;
    MerovinSpinner* spinner_ = nullptr;
};

} // namespace merovin
