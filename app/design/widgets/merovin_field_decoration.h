#pragma once

#include "app/design/theme/merovin_field_metrics.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "app/design/widgets/merovin_icon.h"

class QHBoxLayout;

namespace merovin {

class MerovinText;

// What a kit field shows around its text.
struct MerovinFieldDecoration {
    std::optional<QString> label; // with " *" appended when required
    QString hint;
    QString helper;
    QString errorText;
    bool invalid = false;
    MerovinIcon prefixIcon;
    QWidget* suffix = nullptr;
};

struct MerovinFieldDecorationArgs {
    QString hint;
    QString helper;
    QString errorText;
    bool required = false;
    bool invalid = false;
    MerovinIcon prefixIcon;
    QWidget* suffix = nullptr;
};

MerovinFieldDecoration merovinFieldDecoration(const std::optional<QString>& label,
                                              const MerovinFieldDecorationArgs& args = {});

// Outline of a field for its state: colour and width.
struct MerovinFieldOutline {
    QColor color;
    qreal width;
};
MerovinFieldOutline merovinFieldOutline(const MerovinFieldDecoration& decoration, bool enabled, bool focused);

// Draws a decoration around an editor: the filled box with its outline, the label (resting inside
// while empty, floating on the top edge otherwise), prefix icon, suffix and the helper or error text.
class MerovinInputFrame : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        qreal radius = kFieldMetrics.fieldRadius;
        QColor resting;
        int padX = kFieldMetrics.fieldPadX;
        int padY = kFieldMetrics.fieldPadY;
        QColor prefixColor;
        int prefixSize = kFieldMetrics.fieldPrefix;
    };
    static Look fieldLook();
    static Look searchLook();

    MerovinInputFrame(QWidget* editor, const MerovinFieldDecoration& decoration, const Look& look,
                      QWidget* parent = nullptr);

    void setDecoration(const MerovinFieldDecoration& decoration);
    const MerovinFieldDecoration& decoration() const { return decoration_; }
    void setErrorText(const QString& errorText);
    void setEmpty(bool empty);
    void setFocusedLook(bool focused);
    void setHoveredLook(bool hovered);
    bool focusedLook() const { return focused_; }
    bool labelFloats() const;
    MerovinFieldOutline currentOutline() const;
    QWidget* editor() const { return editor_; }
    int boxHeight() const;
    // Where the label rests while the field is empty: the editor's place in the box.
    QRect restingLabelRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshBelow();

    QWidget* editor_;
    MerovinFieldDecoration decoration_;
    Look look_;
    QHBoxLayout* row_;
    QWidget* box_;
    MerovinText* below_;
    QPointer<QWidget> suffix_;
    bool focused_ = false;
    bool hovered_ = false;
    bool empty_ = true;
};

} // namespace merovin
