#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app/design/widgets/merovin_display.h"

class QObject;

namespace merovin {

class MerovinProgressValue;

struct MerovinMessageSheetOptions {
    std::optional<MerovinNoticeTone> tone;
    QString actionLabel;
    QString actionKey;
    QString closeLabel;
    QString key;
};

// A message with a close button and an optional action; answers true only when the action was pressed.
QCoro::Task<bool> showMerovinMessageSheet(QWidget* context, const QString& message, const QString& title,
                                          MerovinMessageSheetOptions options = {});

// A fraction the progress sheet follows (none: indeterminate).
class MerovinProgressValue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void setValue(std::optional<double> value)
    {
        value_ = value;
        emit changed();
    }
    std::optional<double> value() const { return value_; }

signals:
    void changed();

private:
    std::optional<double> value_;
};

// Closes one progress sheet once; may be called before the sheet is shown.
class MerovinSheetCloser {
public:
    void close();
    bool closed() const { return closed_; }
    // Binds the closer to the shown sheet's view (done by the sheet).
    void attach(QWidget* sheet);

private:
    void closeNow();

    QPointer<QWidget> sheet_;
    bool closed_ = false;
};

struct MerovinProgressSheetOptions {
    QString message;
    MerovinProgressValue* progress = nullptr;
    std::function<void()> onCancel;
};

// A sheet that neither Esc nor the barrier closes, closed by its caller through the closer; completes
// when it has closed.
QCoro::Task<void> showMerovinProgressSheet(QWidget* context, MerovinSheetCloser* closer, const QString& title,
                                           MerovinProgressSheetOptions options = {});

// The percentage text of a progress value: clamped, times 100, rounded, "%"; empty for none.
QString merovinPercentText(std::optional<double> value);

} // namespace merovin
