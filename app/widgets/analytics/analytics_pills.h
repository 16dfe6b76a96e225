#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

// A wrapping row of pills, the selected one filled orange; a tap calls back with the pill's index, also
// for the selected one.
class AnalyticsPillRow : public QWidget {
    Q_OBJECT
public:
    AnalyticsPillRow(const QStringList& labels, int selected, std::function<void(int)> onSelected,
                     QWidget* parent = nullptr);
};

// The pills of a list of items, `selected` being the one equal to it.
template <typename T>
QWidget* analyticsPills(const QList<T>& items, const T& selected, const std::function<QString(const T&)>& label,
                        std::function<void(const T&)> onSelected)
{
    QStringList labels;
    int index = -1;
    for (int i = 0; i < items.size(); ++i) {
        labels << label(items[i]);
        if (items[i] == selected) {
            index = i;
        }
    }
    return new AnalyticsPillRow(labels, index, [items, onSelected](int i) {
        if (i >= 0 && i < items.size()) {
            onSelected(items[i]);
        }
    });
}

} // namespace merovin
