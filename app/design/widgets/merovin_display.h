#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/models/merovin_status.h"

class QVariantAnimation;

namespace merovin {

class MerovinText;

// A plain box: fill, border and corners under its children.
class MerovinBox : public MerovinTapTarget {
    Q_OBJECT
public:
    MerovinBox(const QColor& fill, const QColor& border, qreal borderWidth, qreal radius, QWidget* parent = nullptr);
};

// Paints the raised fill (the line colour, bordered in the same, shaped by kRaisedBoxMetrics) over the widget.
void paintMerovinRaisedBox(QWidget* widget);

enum class MerovinNoticeTone { info, warning, error, success, accent };
QColor merovinNoticeToneColor(MerovinNoticeTone tone);
MerovinIcon merovinNoticeToneIcon(MerovinNoticeTone tone);

// An inline notice box in a tone.
class MerovinNotice : public MerovinBox {
    Q_OBJECT
public:
    MerovinNotice(MerovinNoticeTone tone, const QString& message, const QString& title = {}, QWidget* action = nullptr,
                  QWidget* content = nullptr, bool busy = false, QWidget* parent = nullptr);
    MerovinNoticeTone tone() const { return tone_; }

private:
    MerovinNoticeTone tone_;
};

// The centred placeholder of an empty list or page.
class MerovinEmptyState : public QWidget {
    Q_OBJECT
public:
    MerovinEmptyState(const MerovinIcon& icon, const QString& title, const QString& description = {},
                      QWidget* action = nullptr, QWidget* parent = nullptr);
};

// The centred placeholder of a failed load, with an optional retry button.
class MerovinErrorState : public QWidget {
    Q_OBJECT
public:
    MerovinErrorState(const QString& message, std::function<void()> onRetry = {}, const QString& detail = {},
                      const QString& retryKey = {}, QWidget* parent = nullptr);
};

// A label and value row.
struct MerovinInfoRowData {
    QString label;
    QString value;
    MerovinIcon icon;
    QString subtitle;
    QString caption;
    bool mono = false;
    bool monoCaption = false;
    QString warning;
    QWidget* action = nullptr;
    std::function<void()> onTap;
    bool selectable = false;
};
class MerovinInfoRow : public MerovinTapTarget {
    Q_OBJECT
public:
    explicit MerovinInfoRow(const MerovinInfoRowData& data, QWidget* parent = nullptr);
    // Shows another value in place.
    void setValue(const QString& value);

private:
    std::function<void(const QString&)> setValue_;
};

struct MerovinStat {
    QString value;
    QString label;
};

// A row of figures with an optional caption.
class MerovinStatsHeader : public QWidget {
    Q_OBJECT
public:
    MerovinStatsHeader(const QList<MerovinStat>& stats, const QString& caption = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A thin bar filled to a fraction (indeterminate without a value).
class MerovinProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit MerovinProgressBar(std::optional<double> value = std::nullopt, bool gradient = false,
                                QWidget* parent = nullptr);
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return value_; }
    // The fill's share of the width right now (animating toward the clamped value).
    double shownFraction() const { return shown_; }
    // The announced value: the clamped value times 100, rounded, and "%".
    QString announcedValue() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<double> value_;
    bool gradient_;
    double shown_ = 0;
    QVariantAnimation* animation_;
};

QColor merovinStatusColor(MerovinStatus status);

// A 40 px disc in a colour at 15 % holding a child; a non-blank label is its tooltip.
class MerovinTintedDisc : public QWidget {
    Q_OBJECT
public:
    MerovinTintedDisc(const QColor& color, const QString& label, QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};

// A presence dot on a tinted disc.
class MerovinStatusIcon : public MerovinTintedDisc {
    Q_OBJECT
public:
    MerovinStatusIcon(bool active, const QString& tooltip, QWidget* parent = nullptr);
};

// The round event icon of activity rows.
class MerovinEventBadge : public MerovinTintedDisc {
    Q_OBJECT
public:
    MerovinEventBadge(const MerovinIcon& icon, const QColor& color, const QString& tooltip, QWidget* parent = nullptr);
};

// A small rounded label.
enum class MerovinBadgeTone { brand, neutral };
class MerovinBadge : public MerovinBox {
    Q_OBJECT
public:
    MerovinBadge(const QString& label, MerovinBadgeTone tone, QWidget* parent = nullptr);
};

} // namespace merovin
