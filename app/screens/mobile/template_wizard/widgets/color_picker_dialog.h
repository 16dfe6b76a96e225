#pragma once

#include "app/design/widgets/sheet_base.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

namespace merovin {

class HsvHueBar;
class HsvSaturationValueField;
class MerovinText;

// The colour a dialog opens on: the text read leniently, #D6322D when it is not a colour.
QColor colorDialogStart(const QString& initial);

// The custom colour dialog: saturation and value field, hue bar, swatch and hex; "Use color" closes with
// "#" and six lower-case digits, Cancel with nothing.
class ColorPickerDialog : public SheetBase {
    Q_OBJECT
public:
    explicit ColorPickerDialog(const QString& initial, QWidget* parent = nullptr);

    QString hex() const;
    QColor hsv() const { return hsv_; }

private:
    void refresh() override;
    QWidget* buildFrame();
    void setHsv(const QColor& color);

    QColor hsv_;
    HsvSaturationValueField* field_ = nullptr;
    HsvHueBar* bar_ = nullptr;
    QWidget* swatch_ = nullptr;
    MerovinText* hexText_ = nullptr;
};

QCoro::Task<std::optional<QString>> pickWizardColor(QWidget* context, QString initial);

} // namespace merovin
