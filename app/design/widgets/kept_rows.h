#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>
#include <map>
#include <optional>
#include <utility>

class QBoxLayout;

namespace merovin {

// Keeps a view's rows by key across its refreshes: between begin() and finish(), a row whose view is unchanged
// keeps its widget, a changed one is updated in place where its update can, else it is rebuilt and takes the
// keyboard focus over from the widget it replaces (on its namesake of the widget that had it, when there is
// one); rows not asked for are dropped at finish().
class KeptRows {
public:
    KeptRows() = default;
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;
    ~KeptRows();

    // Starts a refresh: every row counts as not asked for.
    void begin();
    // Ends it: drops the rows not asked for, hands the focus over to the rows that replaced a focused one,
    // then hides and deletes the widgets that went.
    void finish();

    // The widget of the row `key` showing `view` (compared with ==): the widget shown before when its view is
    // equal, or when `update(widget, before)` took the new view in place and answered true; else a new one
    // from `build()`. The actions a widget was built with stay while it is kept.
    template <typename View, typename Build, typename Update>
    QWidget* row(const QString& key, const View& view, Build&& build, Update&& update)
    {
        Kept& kept = kept_[key];
        kept.asked = true;
        if (kept.widget) {
            const View* before = std::any_cast<View>(&kept.view);
            if (before != nullptr && (*before == view || update(kept.widget.data(), *before))) {
                kept.view = view;
                return kept.widget;
            }
        }
        return replace(kept, build(), std::any(view));
    }
    template <typename View, typename Build>
    QWidget* row(const QString& key, const View& view, Build&& build)
    {
        return row(key, view, std::forward<Build>(build), [](QWidget*, const View&) { return false; });
    }

    // The box `key` laying out these rows in this order along `orientation` (relaid only when they change).
    QWidget* box(const QString& key, Qt::Orientation orientation, const QList<QWidget*>& rows,
                 const QMargins& margins = {}, int spacing = 0);

private:
    struct Kept {
        QPointer<QWidget> widget;
        std::any view;
        bool asked = false;
    };
    // A new row that takes the focus from the row it replaced, and the name of the widget that had it.
    struct Handover {
        QPointer<QWidget> from;
        QPointer<QWidget> to;
        QString focusedName;
    };

    QWidget* replace(Kept& kept, QWidget* fresh, std::any view);

    std::map<QString, Kept> kept_;
    QList<QPointer<QWidget>> retired_;
    std::optional<Handover> focusHandover_;
};

// Lays out its rows in order along one direction, relaid only when the list changes; rows it no longer shows
// are taken out of its layout, not deleted.
class KeptRowBox : public QWidget {
    Q_OBJECT
public:
    KeptRowBox(Qt::Orientation orientation, const QMargins& margins, int spacing, QWidget* parent = nullptr);

    void setRows(const QList<QWidget*>& rows);
    void setSpacing(int spacing);

private:
    QBoxLayout* layout_;
    QList<QPointer<QWidget>> rows_;
};

} // namespace merovin
