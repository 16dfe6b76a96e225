#pragma once

#include "app/design/widgets/kept_rows_base.h"
#include "app/design/widgets/merovin_page.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

class MerovinSection;

// The base of a screen: it keeps the screen's rows by key across refreshes (KeptRowsBase) and places them as one
// page of sections, so the page's scroll position survives an update. The connections of subscribe() end with
// the screen.
//
// A screen derives from it, subscribes in its constructor, calls refreshNow() once at the end of it, and in
// refresh() asks for every row it shows with row() (and section()), then places them with showSections().
class ScreenBase : public KeptRowsBase {
    Q_OBJECT
public:
    explicit ScreenBase(QWidget* parent = nullptr);
    ~ScreenBase() override;

    // The page built by the first showSections(); none before.
    MerovinPage* page() const { return page_; }

protected:
    // The section `key` with these rows in this order; its title and footer text are updated in place, its
    // trailing view is built once.
    MerovinSection* section(const QString& key, const QString& title, const QList<QWidget*>& rows,
                            const std::optional<QString>& footer = std::nullopt,
                            const std::function<QWidget*()>& trailing = {});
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
    QPointer<MerovinPage> page_;
    QPointer<QWidget> pageBody_;
    QPointer<QWidget> body_;
};

} // namespace merovin
