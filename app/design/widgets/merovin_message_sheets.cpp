#include "app/design/widgets/merovin_message_sheets.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_sheet_content_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

QCoro::Task<bool> showMerovinMessageSheet(QWidget* context, const QString& message, const QString& title,
                                          MerovinMessageSheetOptions options)
{
    MerovinSheetBuilder builder = [message, title, options]() -> QWidget* {
        const MerovinMessageSheetMetrics& m = kMessageSheetMetrics;
        const MerovinSheetContentMetrics& c = kSheetContentMetrics;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (options.tone) {
            column->addWidget(new MerovinIconView(merovinNoticeToneIcon(*options.tone), m.toneIcon,
                                                  merovinNoticeToneColor(*options.tone)),
                              0, Qt::AlignLeft);
            column->addSpacing(m.toneGap);
        }
        if (!title.isEmpty()) {
            column->addWidget(new MerovinText(title, merovinFont(c.title), Qt::white, 0));
            column->addSpacing(c.gap);
        }
        auto* text = new MerovinText(message, merovinFont(c.message), color(kLight), 0);
        text->setLineHeight(c.messageLineHeight);
        column->addWidget(text);
        column->addSpacing(m.actionsGap);
        const bool hasAction = !options.actionLabel.isEmpty();
        const QString closeLabel =
            options.closeLabel.isEmpty() ? merovinKitText(MerovinKitText::close) : options.closeLabel;
        QList<QWidget*> buttons;
        auto* close = new MerovinButton(
            closeLabel, [content] { closeMerovinSheetWith(content, false); },
            hasAction ? MerovinButton::Variant::secondary : MerovinButton::Variant::primary);
        buttons << close;
        if (hasAction) {
            auto* action = new MerovinButton(options.actionLabel, [content] { closeMerovinSheetWith(content, true); });
            if (!options.actionKey.isEmpty()) {
                action->setObjectName(options.actionKey);
            }
            buttons << action;
        }
        column->addWidget(new MerovinWrapRow(buttons, c.gap, c.gap, Qt::AlignRight));
        auto* chrome = new MerovinSheetChrome(content);
        if (!options.key.isEmpty()) {
            chrome->setObjectName(options.key);
        }
        return chrome;
    };
    return merovinSheetFlag(showMerovinSheet<bool>(context, std::move(builder)));
}

QString merovinPercentText(std::optional<double> value)
{
    if (!value) {
        return {};
    }
    return QString::number(qRound(qBound(0.0, *value, 1.0) * 100)) + "%";
}

void MerovinSheetCloser::close()
{
    if (closed_) {
        return;
    }
    closed_ = true;
    closeNow();
}

void MerovinSheetCloser::attach(QWidget* sheet)
{
    if (closed_) {
        // Closed before the sheet showed: close it on the next turn, without touching the closer again,
        // which may be gone by then.
        QTimer::singleShot(0, sheet, [sheet] { closeMerovinSheet(sheet); });
        return;
    }
    sheet_ = sheet;
}

void MerovinSheetCloser::closeNow()
{
    if (QWidget* sheet = sheet_) {
        sheet_ = nullptr;
        closeMerovinSheet(sheet);
    }
}

namespace {

class ProgressSheetView : public QWidget {
public:
    ProgressSheetView(MerovinSheetCloser* closer, const QString& title, const MerovinProgressSheetOptions& options)
        : closer_(closer)
    {
        const MerovinProgressSheetMetrics& m = kProgressSheetMetrics;
        const MerovinSheetContentMetrics& c = kSheetContentMetrics;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new MerovinText(title, merovinFont(c.title), Qt::white, 0));
        column->addSpacing(c.sectionGap);
        if (!options.progress) {
            column->addWidget(new MerovinLoader(m.loader), 0, Qt::AlignHCenter);
        } else {
            auto* bar = new MerovinProgressBar(options.progress->value());
            auto* percent = new MerovinText(merovinPercentText(options.progress->value()), merovinFont(m.percent),
                                            color(kSecondary));
            percent->setObjectName("merovin-progress-percent");
            percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QObject::connect(options.progress, &MerovinProgressValue::changed, bar,
                             [bar, percent, progress = options.progress] {
                                 bar->setValue(progress->value());
                                 percent->setText(merovinPercentText(progress->value()));
                             });
            column->addWidget(bar);
            column->addSpacing(m.percentGap);
            column->addWidget(percent);
        }
        if (!options.message.isEmpty()) {
            column->addSpacing(m.messageGap);
            column->addWidget(new MerovinText(options.message, merovinFont(c.message), color(kSecondary), 0));
        }
        if (options.onCancel) {
            column->addSpacing(c.sectionGap);
            column->addWidget(MerovinButton::secondary(merovinKitText(MerovinKitText::cancel), options.onCancel), 0,
                              Qt::AlignRight);
        }
        addMerovinPopGuard(this, [] { return false; });
        if (closer_) {
            closer_->attach(this);
        }
    }

private:
    MerovinSheetCloser* closer_;
};

} // namespace

namespace {
QCoro::Task<void> awaitClosed(QCoro::Task<std::any> raw)
{
    co_await std::move(raw);
}
} // namespace

QCoro::Task<void> showMerovinProgressSheet(QWidget* context, MerovinSheetCloser* closer, const QString& title,
                                           MerovinProgressSheetOptions options)
{
    MerovinSheetOptions sheetOptions;
    sheetOptions.barrierDismissible = false;
    MerovinSheetBuilder builder = [closer, title, options]() -> QWidget* {
        return new MerovinSheetChrome(new ProgressSheetView(closer, title, options));
    };
    return awaitClosed(showMerovinSheetAny(context, std::move(builder), sheetOptions));
}

} // namespace merovin
