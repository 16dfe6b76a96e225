/*
 * Builds the passes table of a member: one cell builder per column turns an entry into widgets,
 * and buildMemberPassesTable() puts the cells of an entry into one row. Nothing here updates a
 * cell once it is built, so new data needs a new table. The row's index is the only link from a
 * button or menu item back to the caller's list, so that list must keep its order while the table
 * is in use. The menu of a row is put together when its button is pressed, from copies taken
 * during the build.
 */
#include "app/screens/members/details/member_passes_table.h"

#include "app/design/theme/merovin_choice_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_menu_style.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_menu_placement.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/freeze_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/l10n/texts/update_texts.h"
#include "app/l10n/texts/valid_texts.h"
#include "app/models/member_record.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/utils/date_formatter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Starts the row keys and the object names inside a row; with the pass id "p7" the row key is
// "member-pass-row-p7" and the expiry cell is "member-pass-expiry-p7". They are distinct only as
// long as the pass ids are.
const QString kKeyPrefix = QStringLiteral("member-pass-");

// Statuses that break out of the switch share the error colour after it. There is no default
// label, so a compiler that warns about unhandled enumerators can point here when a status is
// added.
QColor dotColour(MerovinStatus status)
{
    switch (status) {
    case MerovinStatus::valid:
        return palette::color(palette::kSuccess);
    case MerovinStatus::frozen:
        return palette::color(palette::kFrozen);
    case MerovinStatus::invalid:
    case MerovinStatus::expired:
    case MerovinStatus::outOfHours:
        break;
    }
    return palette::color(palette::kError);
}

// Out of hours reads as valid here, while dotColour() gives it the error colour. The two functions
// are fed from separate fields of the row, so a change to one does not carry over to the other.
QString statusLabel(MerovinStatus status, const AppLocalizations& texts)
{
    switch (status) {
    case MerovinStatus::invalid:
        return texts::invalid(texts);
    case MerovinStatus::expired:
        return texts::expired(texts);
    case MerovinStatus::frozen:
        return texts::frozen(texts);
    case MerovinStatus::valid:
    case MerovinStatus::outOfHours:
        break;
    }
    return texts::valid(texts);
}

// A small round dot in the status colour.
class StatusDot : public QWidget {
public:
    explicit StatusDot(const QColor& colour) : colour_(colour)
    {
        // A fixed square keeps the row's layout from stretching the dot; the ellipse drawn into
        // rect() is a circle only while both sides are equal.
        setFixedSize(kMemberDetailsMetrics.statusDot, kMemberDetailsMetrics.statusDot);
    }
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter starts out with a pen, which would draw an outline in its own colour around
        // the filled dot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(rect());
    }

private:
    QColor colour_;
};

// Packs the parts to one side by putting a stretch after them, or before them for a trailing row.
// Only the trailing flag is tested, so other alignments pack to the leading side. The layout makes
// the parts children of the holder, which has no parent itself until the caller places it.
QWidget* rowOf(const QList<QWidget*>& parts, Qt::Alignment align = Qt::AlignLeading)
{
    auto* holder = new QWidget();
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(QMargins());
    row->setSpacing(kMemberDetailsMetrics.cellGap);
    if (align & Qt::AlignTrailing) {
        row->addStretch(1);
    }
    for (QWidget* part : parts) {
        row->addWidget(part, 0, Qt::AlignVCenter);
    }
    if (!(align & Qt::AlignTrailing)) {
        row->addStretch(1);
    }
    return holder;
}

// The physical flag picks both the icon and its tooltip; the tooltip is where the cell says in
// words which kind of pass it is.
QWidget* passCell(const PassTableEntry& entry, const AppLocalizations& texts)
{
    auto* icon = new MerovinIconView(
        MerovinIcon::filled(entry.row.physical ? QStringLiteral("credit_card") : QStringLiteral("smartphone")),
        kMemberDetailsMetrics.passIcon, palette::color(palette::kSecondary));
    icon->setToolTip(entry.row.physical ? texts::physical(texts) : texts::digital(texts));
    return rowOf({icon, new MerovinText(entry.templateName, merovinFont(MerovinFontRole::bodyMedium),
                                        palette::color(palette::kWhite))});
}

// The dot follows row.status and the words follow row.labelStatus, so the two can differ: a row
// with status outOfHours and labelStatus valid shows an error-coloured dot beside the valid label.
QWidget* statusCell(const MemberPassRow& row, const AppLocalizations& texts)
{
    auto* dot = new StatusDot(dotColour(row.status));
    dot->setObjectName(kKeyPrefix + QStringLiteral("status-dot-") + row.id);
    auto* label = new MerovinText(statusLabel(row.labelStatus, texts), merovinFont(MerovinFontRole::body),
                                  palette::color(palette::kSecondary));
    label->setObjectName(kKeyPrefix + QStringLiteral("status-") + row.id);
    return rowOf({dot, label});
}

QWidget* planCell(const MemberPassRow& row, const AppLocalizations& texts)
{
    // Without a plan name the cell is a lone dash, and arrivals are left out even if the row has
    // them.
    if (!row.planName) {
        return MerovinTable::textCell(QStringLiteral("-"), std::nullopt, false, true);
    }
    auto* holder = new QWidget();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(QMargins());
    column->setSpacing(0);
    column->addWidget(
        new MerovinText(*row.planName, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite)));
    // With 3 used of 10 the line is made from "3" and "10". Its colour rests on the row's own
    // usedUp flag; the two counts are not compared here.
    if (row.arrivals) {
        auto* line = new MerovinText(
            texts::arrivalsCount(texts, QString::number(row.arrivals->used), QString::number(row.arrivals->maximum)),
            merovinFont(MerovinFontRole::caption),
            palette::color(row.arrivals->usedUp ? palette::kError : palette::kSecondary));
        line->setObjectName(kKeyPrefix + QStringLiteral("arrivals-") + row.id);
        column->addWidget(line);
    }
    return holder;
}

// An open-ended pass shows a dash. Otherwise the expiry must have a non-empty text: a missing
// expiry leaves stored empty and shows the invalid format label instead of a date.
QWidget* expiryCell(const MemberPassRow& row, const AppLocalizations& texts)
{
    QString text = QStringLiteral("-");
    if (!row.openEnded) {
        const std::optional<QString> stored = row.expiry ? valueText(&*row.expiry) : std::nullopt;
        DateValue value;
        // An integer reaches the formatter as a number and other values as their text. For an
        // integer, stored then only decides whether there is something to show.
        if (row.expiry && row.expiry->isInteger()) {
            value = qint64(row.expiry->asInteger());
        } else if (stored) {
            value = *stored;
        }
        text = stored && !stored->isEmpty() ? DateFormatter::formatDateOnly(value) : texts::invalidFormat(texts);
    }
    // Open-ended wins over runOut here as well, so the dash is never drawn in the error colour; no
    // colour leaves the choice to textCell().
    const std::optional<QColor> colour =
        !row.openEnded && row.runOut ? std::optional<QColor>(palette::color(palette::kError)) : std::nullopt;
    QWidget* cell = MerovinTable::textCell(text, colour, false, true);
    cell->setObjectName(kKeyPrefix + QStringLiteral("expiry-") + row.id);
    return cell;
}

// Validate is the item that falls out of the switch to the check icon.
MerovinIcon menuIcon(PassMenuItem item)
{
    switch (item) {
    case PassMenuItem::updateStamps:
        return MerovinIcon::outlined(QStringLiteral("loyalty"));
    case PassMenuItem::updatePoints:
        return MerovinIcon::outlined(QStringLiteral("star"));
    case PassMenuItem::unfreeze:
        return MerovinIcon::outlined(QStringLiteral("wb_sunny"));
    case PassMenuItem::freeze:
        return MerovinIcon::filled(QStringLiteral("ac_unit"));
    case PassMenuItem::resend:
        return MerovinIcon::filled(QStringLiteral("message"));
    case PassMenuItem::emulate:
        return MerovinIcon::filled(QStringLiteral("nfc"));
    case PassMenuItem::copyPassId:
        return MerovinIcon::outlined(QStringLiteral("content_copy"));
    case PassMenuItem::invalidate:
        return MerovinIcon::filled(QStringLiteral("block"));
    case PassMenuItem::validate:
        break;
    }
    return MerovinIcon::filled(QStringLiteral("check"));
}

// Fixed words for object names, kept apart from passMenuItemLabel() so that the names do not
// change with the language.
QString menuKey(PassMenuItem item)
{
    switch (item) {
    case PassMenuItem::updateStamps:
        return QStringLiteral("stamps");
    case PassMenuItem::updatePoints:
        return QStringLiteral("points");
    case PassMenuItem::unfreeze:
        return QStringLiteral("unfreeze");
    case PassMenuItem::freeze:
        return QStringLiteral("freeze");
    case PassMenuItem::resend:
        return QStringLiteral("resend");
    case PassMenuItem::emulate:
        return QStringLiteral("emulate");
    case PassMenuItem::copyPassId:
        return QStringLiteral("copy-id");
    case PassMenuItem::invalidate:
        return QStringLiteral("invalidate");
    case PassMenuItem::validate:
        break;
    }
    return QStringLiteral("validate");
}

// Document button, renew button and menu button, in that order, pushed to the trailing edge. The
// handlers run long after this function has returned, so they hold copies of the callbacks and the
// index, not references to row or actions.
QWidget* actionsCell(int index, const MemberPassRow& row, const AppLocalizations& texts,
                     const PassTableActions& actions)
{
    QList<QWidget*> parts;
    if (!row.documentUrl.isEmpty()) {
        // Shown only for a pass with a document address. The handler calls showDocument directly,
        // so the caller has to set it when a row may have one.
        auto* document =
            new MerovinIconButton(MerovinIcon::outlined(QStringLiteral("badge")), texts::verificationDocument(texts),
                                  [show = actions.showDocument, index] { show(index); });
        document->setObjectName(kKeyPrefix + QStringLiteral("document-") + row.id);
        parts << document;
    }
    if (actions.renewShown) {
        // renewShown decides for the whole table whether the button exists, renewEnabled for one
        // row whether it gets a handler. A row that cannot be renewed keeps its button, with an
        // empty function.
        std::function<void()> renew;
        if (row.renewEnabled) {
            renew = [renew = actions.renew, index] { renew(index); };
        }
        auto* renewButton = MerovinButton::secondary(texts::renew(texts), renew, MerovinButtonSize::small,
                                                     MerovinIcon::filled(QStringLiteral("autorenew")));
        renewButton->setObjectName(kKeyPrefix + QStringLiteral("renew-") + row.id);
        parts << renewButton;
    }

    // Created without a handler, because the handler needs a pointer to this very button; it is
    // set below.
    auto* more = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("more_vert")), texts::moreActions(texts), {});
    more->setObjectName(kKeyPrefix + QStringLiteral("menu-") + row.id);
    const QList<PassMenuItem> items = row.menu;
    const bool loyaltyEnabled = actions.loyaltyEnabled;
    const auto onItem = actions.menu;
    // The guarded pointer turns null when the button is destroyed, which the handler tests before
    // it uses the button as the menu's parent and anchor.
    QPointer<MerovinIconButton> button(more);
    more->setOnPressed([button, items, loyaltyEnabled, onItem, index] {
        if (!button) {
            return;
        }
        // The catalogue the table was built with may be gone by now.
        const ScreenTexts catalogue(button);
        auto* menu = new QMenu(button);
        applyMerovinMenuStyle(menu);
        menu->setObjectName(QStringLiteral("member-pass-menu"));
        // Each press creates a new menu under the button; without deletion on close they would
        // pile up until the button itself goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const PassMenuItem item : items) {
            QAction* action = menu->addAction(passMenuItemLabel(item, *catalogue.operator->()));
            action->setObjectName(QStringLiteral("member-pass-menu-") + menuKey(item));
            // Rendered for the menu's pixel ratio, so the icon stays sharp on scaled displays.
            action->setIcon(QIcon(merovinIconPixmap(menuIcon(item), kMenuMetrics.icon, palette::color(palette::kWhite),
                                                    menu->devicePixelRatioF())));
            // Stamps and points items stay listed but are greyed out when loyalty is off; the
            // others are enabled in either case.
            const bool loyalty = item == PassMenuItem::updateStamps || item == PassMenuItem::updatePoints;
            action->setEnabled(!loyalty || loyaltyEnabled);
            QObject::connect(action, &QAction::triggered, menu, [onItem, index, item] { onItem(index, item); });
        }
        // An offset of the button's height puts the anchor at its lower edge, so the menu does not
        // cover it.
        popupMerovinMenu(menu, button, QPoint(0, button->height()));
    });
    parts << more;
    return rowOf(parts, Qt::AlignTrailing);
}

} // namespace

// Takes the catalogue as an argument, so the row menu can pass the one that is current when it
// opens.
QString passMenuItemLabel(PassMenuItem item, const AppLocalizations& texts)
{
    switch (item) {
    case PassMenuItem::updateStamps:
        return texts::updateStamps(texts);
    case PassMenuItem::updatePoints:
        return texts::updatePoints(texts);
    case PassMenuItem::unfreeze:
        return texts::unfreeze(texts);
    case PassMenuItem::freeze:
        return texts::freeze(texts);
    case PassMenuItem::resend:
        return texts::resend(texts);
    case PassMenuItem::emulate:
        return texts::emulate(texts);
    case PassMenuItem::copyPassId:
        return texts::copyPassId(texts);
    case PassMenuItem::invalidate:
        return texts::invalidateAction(texts);
    case PassMenuItem::validate:
        break;
    }
    return texts::validate(texts);
}

QWidget* buildMemberPassesTable(const std::vector<PassTableEntry>& entries, const AppLocalizations& texts,
                                const PassTableActions& actions)
{
    const MemberDetailsMetrics& m = kMemberDetailsMetrics;
    MerovinTableOptions options;
    // The columns must stay in the same order as the cells put into each row below.
    options.columns = {{texts::pass(texts), 3, std::nullopt, Qt::AlignLeading},
                       {texts::status(texts), 1, m.statusWidth, Qt::AlignLeading},
                       {texts::membershipPlan(texts), 2, std::nullopt, Qt::AlignLeading},
                       {texts::expiration(texts), 1, m.expiryWidth, Qt::AlignLeading},
                       {texts::actions(texts), 1, m.actionsWidth, Qt::AlignTrailing}};
    options.minWidth = m.passesMinWidth;
    // Rows do not react as a whole; what can be done with a pass goes through the buttons of its
    // last cell.
    options.tappableRows = false;
    QList<MerovinTableRow> rows;
    for (int i = 0; i < int(entries.size()); ++i) {
        const PassTableEntry& entry = entries[size_t(i)];
        MerovinTableRow row;
        row.key = kKeyPrefix + QStringLiteral("row-") + entry.row.id;
        row.cells = {passCell(entry, texts), statusCell(entry.row, texts), planCell(entry.row, texts),
                     expiryCell(entry.row, texts), actionsCell(i, entry.row, texts, actions)};
        rows << row;
    }
    options.rows = rows;
    auto* table = new MerovinTable(options);
    table->setObjectName(QStringLiteral("member-passes-table"));
    return table;
}

} // namespace merovin
