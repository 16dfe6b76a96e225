#pragma once

#include <QString>
#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace merovin {

class MerovinButton;

// The frame the compact pass sheets share: a title, a scrolling body that leaves the title and the buttons in
// view, and Cancel beside the confirming button.
struct CompactSheetFrame {
    QWidget* widget = nullptr;   // the frame, which the sheet shows as one of its rows
    QVBoxLayout* body = nullptr; // the scrolled column the sheet fills
    MerovinButton* cancel = nullptr;
    MerovinButton* confirm = nullptr;
};

// Builds the frame whose Cancel closes `sheet`; the body takes at most `heightShare` of `page`'s window and ends
// in a stretch, so rows inserted before it sit at the top.
// Controls are named `<name>-cancel` and `<name>-confirm`.
CompactSheetFrame buildCompactSheetFrame(QWidget* sheet, QWidget* page, const QString& title, qreal heightShare,
                                         const QString& confirmText, std::function<void()> onConfirm,
                                         const QString& name);

} // namespace merovin
