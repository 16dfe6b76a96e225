#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/meta_connection.h"
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>
#include <vector>

namespace merovin {

// The bottom sheet listing the Facebook Pages: title, subtitle and one row per page, scrolling beyond its
// height limit; a tapped row closes it with that page's id.
class FacebookPagePickerSheet : public SheetBase {
    Q_OBJECT
public:
    FacebookPagePickerSheet(std::vector<MetaPage> pages, std::optional<QString> selectedPageId, AvatarFetch fetch,
                            QWidget* parent = nullptr);

private:
    void refresh() override;
    QWidget* buildFrame();

    std::vector<MetaPage> pages_;
    std::optional<QString> selectedPageId_;
    AvatarFetch fetch_;
};

// Opens the sheet (at most 70 % of the window's height) and answers the id of the page tapped, none when it
// was dismissed otherwise.
QCoro::Task<std::optional<QString>> showFacebookPagePicker(QWidget* context, std::vector<MetaPage> pages,
                                                           std::optional<QString> selectedPageId, AvatarFetch fetch);

} // namespace merovin
