#pragma once

#include "app/models/meta_connection.h"
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

// One Facebook Page to choose: its avatar, name and category, and the accent check when it is the chosen one
// (else a chevron). Used by the page-choice page and the page sheet.
class PageChoiceTile : public MerovinTapTarget {
    Q_OBJECT
public:
    PageChoiceTile(const MetaPage& page, bool selected, std::function<void()> onTap, AvatarFetch fetch,
                   QWidget* parent = nullptr);
    bool selected() const { return selected_; }

private:
    bool selected_;
};

// Which Facebook Page the pass is for: one tile per page, or the note that the account has none.
class AiPageChoiceStep : public QWidget {
    Q_OBJECT
public:
    AiPageChoiceStep(std::vector<MetaPage> pages, std::optional<QString> selectedPageId,
                     std::function<void(QString pageId)> onSelect, std::function<void()> onBack, QWidget* accountButton,
                     AvatarFetch fetch, QWidget* parent = nullptr);
};

} // namespace merovin
