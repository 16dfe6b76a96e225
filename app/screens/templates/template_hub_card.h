#pragma once

#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"

class QGraphicsDropShadowEffect;
class QVariantAnimation;

namespace merovin {

class MerovinIconView;
class MerovinText;

// One large navigation card of a template's hub: an accent icon over a bold title and a secondary
// description; on hover it takes the hover fill, an accent border and a soft accent shadow over 150 ms.
class TemplateHubCard : public MerovinTapTarget {
    Q_OBJECT
public:
    TemplateHubCard(const MerovinIcon& icon, const QString& title, const QString& description, bool compact,
                    std::function<void()> onTap, QWidget* parent = nullptr);

    // The hover share of the look (0 at rest, 1 hovered).
    qreal hoverProgress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyProgress(qreal progress);

    MerovinIconView* icon_;
    QGraphicsDropShadowEffect* shadow_;
    QVariantAnimation* animation_;
    qreal progress_ = 0;
};

} // namespace merovin
