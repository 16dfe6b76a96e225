#include "app/screens/reader/reader_pass_type_priority_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_row_drag.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/log/log_categories.h"
#include "app/models/template_scope.h"
#include "app/providers/card_reader_provider.h"
#include "app/screens/reader/reader_pass_order_rules.h"
#include "app/screens/reader/reader_resources.h"
#include "app/screens/reader/reader_screen_metrics.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/task_scope.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

QWidget* line(int indent, int gap)
{
    auto* holder = new QWidget();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(indent, gap, 0, gap);
    auto* rule = new QWidget();
    rule->setFixedHeight(kReaderScreenMetrics.passOrderRule);
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, palette::color(palette::kLine));
    rule->setPalette(colours);
    column->addWidget(rule);
    return holder;
}

} // namespace

ReaderPassTypePriorityScreen::ReaderPassTypePriorityScreen(ReaderScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    ensureReaderResources();
    setObjectName(QStringLiteral("reader-pass-type-priority-screen"));
    services_.follow(this, [this] { requestRefresh(); });
    refreshNow();
}

void ReaderPassTypePriorityScreen::ensureInitialized()
{
    if (initialized_) {
        return;
    }
    initialized_ = true;
    working_ = sortTemplatesByReaderOrder(services_.templateList(), services_.savedReaderOrder());
}

void ReaderPassTypePriorityScreen::reorder(int from, int to)
{
    if (!mayEdit()) {
        return;
    }
    working_ = movePassOrderRow(working_, from, to);
    changed_ = true;
    requestRefresh();
}

QCoro::Task<> ReaderPassTypePriorityScreen::save()
{
    if (saving_ || !mayEdit()) {
        co_return;
    }
    saving_ = true;
    refreshNow();
    const QStringList ids = passOrderIds(working_);
    QPointer<CardReaderProvider> reader = services_.reader;
    try {
        if (services_.saveReaderOrder) {
            // Saved in the application's scope: the order is kept when the page closes first.
            auto saveOrder = [save = services_.saveReaderOrder, ids] { return save(ids); };
            QCoro::Task<> storing = TaskScope::application().run(std::move(saveOrder));
            co_await std::move(storing);
        }
        if (reader) {
            co_await reader->reconfigureTerminal();
        }
        MerovinToastOptions options;
        options.tone = MerovinToastTone::success;
        showMerovinToast(this, texts::readerPriorityOrderSaved(*ScreenTexts(nullptr)), options);
        changed_ = false;
    } catch (const std::exception&) {
        const std::exception_ptr error = std::current_exception();
        qCDebug(lcReader).noquote() << "Failed to save reader template order: " + exceptionText(error);
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts::readerPrioritySaveFailed(*ScreenTexts(nullptr), friendlyErrorMessage(error)),
                         options);
    }
    saving_ = false;
    refreshNow();
}

void ReaderPassTypePriorityScreen::refresh()
{
    ensureInitialized();
    // The reader notifies often; the page (and a drag on it) is rebuilt only when what it shows changed.
    QStringList facts = passOrderIds(working_);
    facts << services_.activeIds().value_or(QStringList()).join(',') << QString::number(mayEdit())
          << QString::number(changed_) << QString::number(saving_);
    showBody(row(QStringLiteral("page"), facts, [this] { return buildPage(); }));
}

QWidget* ReaderPassTypePriorityScreen::buildPage()
{
    const ScreenTexts t(nullptr);
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    const bool enabled = mayEdit() && changed_;
    auto* saveButton = new MerovinButton(
        texts::editMemberSave(*t),
        enabled ? std::function<void()>([this] { scope_.start([this] { return save(); }); }) : std::function<void()>(),
        MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, saving_);
    saveButton->setObjectName(QStringLiteral("reader-pass-order-save"));

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(m.passOrderMargin, m.passOrderMargin, m.passOrderMargin, m.passOrderMargin);
    column->setSpacing(m.passOrderMargin);
    column->addWidget(new MerovinText(texts::readerPassTypePriorityHint(*t), merovinFont(MerovinFontRole::label),
                                      palette::color(palette::kSecondary), 0));
    const PassOrderView view = passOrderView(*t, services_.activeIds(), working_);
    if (view.warning) {
        auto* notice =
            new MerovinNotice(MerovinNoticeTone::warning, *view.warning, texts::readerAppleSlotsFullTitle(*t));
        notice->setObjectName(QStringLiteral("reader-pass-order-warning"));
        column->addWidget(notice);
    }
    column->addWidget(buildList());
    column->addStretch(1);

    MerovinPageData page;
    page.title = texts::readerPassOrder(*t);
    page.actions = {saveButton};
    page.maxWidth = m.passOrderMaxWidth;
    page.body = body;
    page.scrollable = true;
    return new MerovinPage(page);
}

QWidget* ReaderPassTypePriorityScreen::buildList()
{
    const ScreenTexts t(nullptr);
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    const PassOrderView view = passOrderView(*t, services_.activeIds(), working_);
    if (view.rows.isEmpty()) {
        return new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("style")), texts::noTemplatesFound(*t));
    }
    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool editable = mayEdit();
    QList<QWidget*> rows;
    QList<std::pair<QWidget*, int>> handles;
    for (const PassOrderRow& entry : view.rows) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("reader-priority-") + entry.id);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(m.passOrderMargin, m.passOrderMargin / 2 + 4, m.passOrderMargin,
                                      m.passOrderMargin / 2 + 4);
        rowLayout->setSpacing(m.passOrderMargin);
        auto* leading = new MerovinOrderLeading(entry.position - 1, editable, entry.holdsSlot, true);
        if (editable) {
            handles.append({leading->handle(), entry.position - 1});
        }
        rowLayout->addWidget(leading);
        auto* textColumn = new QVBoxLayout();
        textColumn->setSpacing(m.passOrderTextGap);
        textColumn->addWidget(
            new MerovinText(entry.name, merovinFont(MerovinFontRole::bodyMedium), palette::color(palette::kWhite)));
        if (entry.holdsSlot) {
            auto* active = new MerovinText(texts::readerPrioritySlotActive(*t), merovinFont(MerovinFontRole::caption),
                                           palette::color(palette::kSuccess));
            active->setObjectName(QStringLiteral("reader-priority-active"));
            textColumn->addWidget(active);
        }
        rowLayout->addLayout(textColumn, 1);
        column->addWidget(row);
        rows.append(row);
        if (entry.separatorBelow) {
            QWidget* separator = line(0, m.passOrderSeparatorGap);
            separator->setObjectName(QStringLiteral("reader-priority-slot-separator"));
            column->addWidget(separator);
        } else if (entry.dividerBelow) {
            column->addWidget(line(m.passOrderDividerIndent, 0));
        }
    }
    auto* card = new MerovinCard(list);
    card->setRadius(m.passOrderCardRadius);
    if (editable) {
        auto* drag = new MerovinRowDrag(card, [this](int from, int to) { reorder(from, to); });
        drag->setRows(rows);
        for (const auto& [handle, index] : handles) {
            drag->addHandle(handle, index);
        }
    }
    return card;
}

} // namespace merovin
