#pragma once

#include "app/design/widgets/merovin_tap_target.h"
#include "app/screens/template_designer/images/designer_image_view.h"

namespace merovin {

class MerovinSpinner;

// The square button of one image kind on the design step: its current image, dimmed with a spinner while
// its kind uploads, dimmed with the upload mark and "Choose" under the pointer or with the focus. Without
// a tap action (any upload running) it ignores taps.
class DesignerImageTile : public MerovinTapTarget {
public:
    DesignerImageTile(const QString& label, std::optional<PassImageSource> image, DesignerImageView::Fetch fetch,
                      bool fill, bool uploading, std::function<void()> onTap, QWidget* parent = nullptr);

    bool uploading() const { return uploading_; }
    // Shows another image, upload state and tap action in place, keeping the keyboard focus.
    void show(std::optional<PassImageSource> image, bool uploading, std::function<void()> onTap);
    bool showsPlaceholder() const { return view_->showsPlaceholder(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showUploading(bool uploading);
    void refreshLook();

    bool uploading_;
    bool fill_;
    DesignerImageView* view_;
    QWidget* overlay_;
    MerovinSpinner* spinner_ = nullptr;
};

} // namespace merovin
