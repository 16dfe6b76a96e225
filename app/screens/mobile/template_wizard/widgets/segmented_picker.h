#pragma once

#include "app/models/pass_face.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace merovin {

// A pill of segments, the selected one raised and inert; a tap on another reports its index.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    SegmentedPicker(const std::vector<QString>& options, int selected, const QString& accessibleName,
                    std::function<void(int)> onChanged, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The wallet face picker and, for Apple, the poster or classic layout picker.
QWidget* buildPassFacePicker(PassFace face, bool poster, std::function<void(PassFace)> onFace,
                             std::function<void(bool)> onPoster);

} // namespace merovin
