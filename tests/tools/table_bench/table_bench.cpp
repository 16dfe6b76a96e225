// Times a builder table: from construction to its first painted frame, then each page scrolled and painted.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_table_list.h"

using namespace merovin;

namespace {

// Calls `onFirstPaint` once, from the event loop, after the list's viewport has painted.
class PaintWatch : public QObject {
public:
    std::function<void()> onFirstPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && onFirstPaint) {
            QTimer::singleShot(0, this, std::exchange(onFirstPaint, {}));
        }
        return QObject::eventFilter(watched, event);
    }
};

MerovinTableOptions members(int count)
{
    MerovinTableOptions options;
    options.columns = {{"", 1, 40, Qt::AlignLeading},
                       {"Name", 3, {}, Qt::AlignLeading},
                       {"Plan", 2, {}, Qt::AlignLeading},
                       {"Last visit", 1, 120, Qt::AlignTrailing}};
    options.rowCount = count;
    options.rowBuilder = [](int i) {
        const QString name = QString("Member %1").arg(i);
        return MerovinTableRow{
            QString("member-%1").arg(i),
            {new MerovinInitialAvatar(name.left(1), 16), MerovinTable::textCell(name),
             MerovinTable::textCell("Monthly", std::nullopt, false, true),
             MerovinTable::textCell(QString("09:%1").arg(i % 60, 2, 10, QChar('0')), std::nullopt, true)},
            [] {},
            name};
    };
    options.framed = true;
    options.minWidth = 640;
    options.loadMore = new MerovinLoadMore([] {}, false);
    return options;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ensureMerovinFonts();
    app.setFont(merovinFont(14));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 200;

    QWidget window;
    applyMerovinTheme(&window, merovinKitTheme());
    window.resize(900, 700);
    PaintWatch watch;
    QElapsedTimer clock;
    clock.start();
    auto* table = new MerovinTable(members(rows), &window);
    table->setGeometry(window.rect());
    table->list()->viewport()->installEventFilter(&watch);
    watch.onFirstPaint = [&] {
        const double firstPaint = clock.nsecsElapsed() / 1e6;

        // Each page: scroll by one page and paint the window at once.
        QScrollBar* bar = table->list()->verticalScrollBar();
        QList<double> pageTimes;
        for (int i = 0; i < pages; ++i) {
            const int value = i == pages - 1 ? bar->maximum() : bar->value() + bar->pageStep();
            clock.restart();
            bar->setValue(value);
            window.repaint();
            pageTimes << clock.nsecsElapsed() / 1e6;
        }
        QList<double> sorted = pageTimes;
        std::sort(sorted.begin(), sorted.end());
        const auto slowest = std::max_element(pageTimes.begin(), pageTimes.end());
        std::printf("rows %d, first paint %.2f ms, %lld pages: median %.3f ms, p95 %.3f ms, max %.3f ms (page %lld), "
                    "views %d\n",
                    rows, firstPaint, static_cast<long long>(pageTimes.size()), median(pageTimes),
                    sorted[sorted.size() * 95 / 100], *slowest, static_cast<long long>(slowest - pageTimes.begin()),
                    table->builtRowCount());
        app.quit();
    };
    window.show();
    return app.exec();
}
