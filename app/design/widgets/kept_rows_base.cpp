/*
 * Wraps each run of the subclass's refresh() between begin() and finish() of the kept rows,
 * whether it was requested for later or asked for at once. The row helpers must be called from
 * within refresh(), or their rows miss that bookkeeping.
 */
#include "app/design/widgets/kept_rows_base.h"

#include "app/design/widgets/merovin_settings_tile.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

struct SwitchView {
    MerovinIcon icon;
    QString title;
    std::optional<QString> subtitle;
    // Whether a change handler is set. Handlers themselves cannot be compared, so a tile that is
    // kept also keeps the handler it was built with.
    bool reacts = false;
    bool readOnly = false;
    bool value = false;
    bool operator==(const SwitchView&) const = default;
};

} // namespace

KeptRowsBase::KeptRowsBase(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(QMargins());
}

KeptRowsBase::~KeptRowsBase() = default;

void KeptRowsBase::requestRefresh()
{
    pendingRefresh_.request();
}

void KeptRowsBase::refreshNow()
{
    runRefresh();
}

void KeptRowsBase::runRefresh()
{
    rows_.begin();
    refresh();
    rows_.finish();
}

QWidget* KeptRowsBase::switchRow(const QString& key, const MerovinSwitchTileData& data)
{
    const SwitchView view{data.icon,     data.title, data.subtitle, static_cast<bool>(data.onChanged),
                          data.readOnly, data.value};
    return row(
        key, view, [&data] { return makeMerovinSwitchTile(data); },
        [&view](QWidget* widget, const SwitchView& before) {
            // The old view with the new value equals the new view only when nothing else changed.
            // A new title, for example, makes this false, and the tile is rebuilt without trying
            // the setter.
            SwitchView flipped = before;
            flipped.value = view.value;
            return flipped == view && setMerovinSwitchTileValue(widget, view.value);
        });
}

QWidget* KeptRowsBase::box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                           const QMargins& margins, int spacing)
{
    return rows_.box(key, orientation, rows, margins, spacing);
}

} // namespace merovin
