#pragma once

#include "app/models/meta_connection.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

// Which Facebook Page the draft reads: one card per page ("ai-page-<id>"), the page in use marked.
class DesignerAiPagePanel : public QWidget {
public:
    DesignerAiPagePanel(std::vector<MetaPage> pages, std::optional<QString> selectedPageId,
                        std::function<void(QString pageId)> onSelect, std::function<void()> onBack,
                        QWidget* parent = nullptr);
};

} // namespace merovin
