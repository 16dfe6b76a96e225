#pragma once

#include "app/models/pass_face.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace merovin {

class MerovinTapTarget;
class MerovinText;

// A pill of segments, the selected one raised and inert; a tap on another reports its index.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const std::vector<QString>& options, int selected, const QString& accessibleName,
                    std::function<void(int)> onChanged, QWidget* parent = nullptr);

    // Raises another segment in place (the segments, and the focus on one, stay).
    void setSelected(int selected);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(int)> onChanged_;
    std::vector<MerovinTapTarget*> segments_;
    std::vector<MerovinText*> labels_;
};

// The wallet face picker and, for Apple, the poster or classic layout picker.
QWidget* buildPassFacePicker(PassFace face, bool poster, std::function<void(PassFace)> onFace,
                             std::function<void(bool)> onPoster);
// Shows another face and layout on a picker buildPassFacePicker made, in place.
void updatePassFacePicker(QWidget* picker, PassFace face, bool poster);

} // namespace merovin
