#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "platform/async/coalesced_call.h"

#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace merovin {

struct MerovinSwitchTileData;

// The base of a view that shows its state through rows kept by key (ScreenBase for a screen, SheetBase for a
// sheet or dialog): in refresh() it asks for every row it shows with row(), and its subclass places them. A row
// whose view is unchanged keeps its widget, a changed one is updated in place where its update can, else it is
// rebuilt and takes the keyboard focus over from the widget it replaces; rows not asked for are dropped.
// Notifications of its sources coalesce into one refresh() on the next turn of the event loop.
class KeptRowsBase : public QWidget {
    Q_OBJECT
public:
    explicit KeptRowsBase(QWidget* parent = nullptr);
    ~KeptRowsBase() override;

protected:
    // Each `signal` of `source` asks for a refresh while both live; a null source is skipped.
    template <typename Source, typename Signal>
    void subscribe(Source* source, Signal signal)
    {
        if (source != nullptr) {
            connect(source, signal, this, &KeptRowsBase::requestRefresh);
        }
    }
    // Asks for one refresh on the next turn of the event loop.
    void requestRefresh();
    // Refreshes at once (the first build, at the end of the constructor, and after a change read back at once).
    void refreshNow();
    // Shows the current state: asks for each shown row and places the rows.
    virtual void refresh() = 0;

    // The widget of the row `key` showing `view`: see KeptRows::row.
    template <typename View, typename Build, typename Update>
    QWidget* row(const QString& key, const View& view, Build&& build, Update&& update)
    {
        return rows_.row(key, view, std::forward<Build>(build), std::forward<Update>(update));
    }
    template <typename View, typename Build>
    QWidget* row(const QString& key, const View& view, Build&& build)
    {
        return rows_.row(key, view, std::forward<Build>(build));
    }
    // A switch row: rebuilt when what it says or whether it reacts changes, its value flipped in place.
    QWidget* switchRow(const QString& key, const MerovinSwitchTileData& data);
    // A row that picks one of `choices`: rebuilt when its title, its choices or the value change.
    template <typename T>
    QWidget* choiceRow(const QString& key, const MerovinIcon& icon, const QString& title,
                       const QList<MerovinChoice<T>>& choices, const T& value, std::function<void(const T&)> onChanged)
    {
        QStringList view{icon.name, title, QString::number(merovinChoiceIndex(choices, std::optional<T>(value)))};
        for (const MerovinChoice<T>& choice : choices) {
            view << choice.label << choice.detail.value_or(QString()) << choice.group.value_or(QString());
        }
        return row(key, view, [&] { return new MerovinChoiceTile<T>(icon, title, choices, value, onChanged); });
    }
    // The box `key` laying out these rows in this order along `orientation` (relaid only when they change).
    QWidget* box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                 const QMargins& margins = {}, int spacing = 0);

    // The view's own layout, without margins, that its subclass places its frame in.
    QVBoxLayout* frameLayout() const { return layout_; }

private:
    void runRefresh();

    KeptRows rows_;
    QVBoxLayout* layout_;
    CoalescedCall pendingRefresh_{this, [this] { runRefresh(); }};
};

} // namespace merovin
