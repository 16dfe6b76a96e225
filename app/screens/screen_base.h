#pragma once

#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_page.h"
#include "platform/async/coalesced_call.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace merovin {

class MerovinSection;
struct MerovinSwitchTileData;

// The base of a screen. It owns the screen's subscriptions: every notification of a source asks for one
// refresh() on the next turn of the event loop, however many arrive before then, and the connections end
// with the screen. It keeps the screen's rows by key across refreshes: a row whose view is unchanged keeps
// its widget, a changed one is updated in place where its update can, else it is rebuilt and takes the
// keyboard focus over from the widget it replaces (on its namesake of the widget that had it, when there is one); rows not asked for in a refresh are dropped. A page of
// sections stays one page, so its scroll position stays too.
//
// A screen derives from it, subscribes in its constructor, calls refreshNow() once at the end of it, and in
// refresh() asks for every row it shows with row() (and section()), then places them with showSections().
class ScreenBase : public QWidget {
    Q_OBJECT
public:
    explicit ScreenBase(QWidget* parent = nullptr);
    ~ScreenBase() override;

    // The page built by the first showSections(); none before.
    MerovinPage* page() const { return page_; }

protected:
    // Each `signal` of `source` asks for a refresh while both live; a null source is skipped.
    template <typename Source, typename Signal>
    void subscribe(Source* source, Signal signal)
    {
        if (source != nullptr) {
            connect(source, signal, this, &ScreenBase::requestRefresh);
        }
    }
    // Asks for one refresh on the next turn of the event loop.
    void requestRefresh();
    // Refreshes at once (the first build, at the end of the screen's constructor).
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
    // The section `key` with these rows in this order; its title and footer text are updated in place, its
    // trailing view is built once.
    MerovinSection* section(const QString& key, const QString& title, const QList<QWidget*>& rows,
                            const std::optional<QString>& footer = std::nullopt,
                            const std::function<QWidget*()>& trailing = {});
    // The box `key` laying out these rows in this order along `orientation` (relaid only when they change).
    QWidget* box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                 const QMargins& margins = {}, int spacing = 0);
    // Shows these sections on the screen's page (built by the first call, with `maxWidth`, the toolbar
    // actions `actions` makes and the bar `bottom` makes below the title).
    void showSections(const QString& title, std::optional<int> maxWidth, const QList<QWidget*>& sections,
                      const std::function<QList<QWidget*>()>& actions = {},
                      const std::function<QWidget*()>& bottom = {});
    // Shows `body` (a row) filling the screen's page (built by the first call, with `maxWidth` and the toolbar
    // actions `actions` makes); for a page whose body does not scroll as a whole.
    void showPage(const QString& title, std::optional<int> maxWidth, QWidget* body,
                  const std::function<QList<QWidget*>()>& actions = {});
    // Shows one widget (a row) as the whole screen, or nothing; for screens without a page of sections.
    void showBody(QWidget* body);

private:
    void runRefresh();

    KeptRows rows_;
    QVBoxLayout* layout_;
    QPointer<MerovinPage> page_;
    QPointer<QWidget> pageBody_;
    QPointer<QWidget> body_;
    CoalescedCall pendingRefresh_{this, [this] { runRefresh(); }};
};

} // namespace merovin
