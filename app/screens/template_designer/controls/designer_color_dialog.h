#pragma once

#include "app/design/widgets/sheet_base.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>
#include <optional>

namespace merovin {

class HsvHueBar;
class HsvSaturationValueField;
class MerovinTextController;

// The custom colour: the saturation and value field, the hue bar and the typed hex; "Use color" or Enter
// closes with the current colour in lower case.
class DesignerColorDialog : public SheetBase {
public:
    explicit DesignerColorDialog(const QString& initial, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    // "#" and six lower-case digits of the current colour.
    QString result() const;

private:
    void refresh() override;
    QWidget* buildFrame();
    void moveTo(const QColor& color, bool rewriteText);
    void typed(const QString& text);

    QColor color_;
    HsvSaturationValueField* field_ = nullptr;
    HsvHueBar* hue_ = nullptr;
    QWidget* sample_ = nullptr;
    MerovinTextController* hex_;
    bool writing_ = false;
};

// Opens the dialog; the chosen colour text or none.
QCoro::Task<std::optional<QString>> openDesignerColorDialog(QWidget* context, QString initial);

} // namespace merovin
