// Times a builder table: from construction to its first painted frame, then each page scrolled and painted;
// then the same for a stock QTableView over a model of the same rows, in the same run.
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_table_list.h"
#include "app/design/widgets/merovin_text.h"

using namespace merovin;

namespace {

// Calls `onFirstPaint` once, from the event loop, after the watched widget has painted.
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

QString memberName(int i)
{
    return QString("Member %1").arg(i);
}

QString visitTime(int i)
{
    return QString("09:%1").arg(i % 60, 2, 10, QChar('0'));
}

MerovinTableOptions members(int count, bool recycled)
{
    MerovinTableOptions options;
    options.columns = {{"", 1, 40, Qt::AlignLeading},
                       {"Name", 3, {}, Qt::AlignLeading},
                       {"Plan", 2, {}, Qt::AlignLeading},
                       {"Last visit", 1, 120, Qt::AlignTrailing}};
    options.rowCount = count;
    if (recycled) {
        options.rowBinder = [](int i, MerovinTableRow& row) {
            const QString name = memberName(i);
            row.key = QString("member-%1").arg(i);
            row.onTap = [] {};
            row.semanticLabel = name;
            if (row.cells.isEmpty()) {
                row.cells = {new MerovinInitialAvatar(name.left(1), 16), MerovinTable::textCell(name),
                             MerovinTable::textCell("Monthly", std::nullopt, false, true),
                             MerovinTable::textCell(visitTime(i), std::nullopt, true)};
                return;
            }
            static_cast<MerovinText*>(row.cells[1])->setText(name);
            static_cast<MerovinText*>(row.cells[3])->setText(visitTime(i));
        };
    } else {
        options.rowBuilder = [](int i) {
            const QString name = memberName(i);
            return MerovinTableRow{QString("member-%1").arg(i),
                                   {new MerovinInitialAvatar(name.left(1), 16), MerovinTable::textCell(name),
                                    MerovinTable::textCell("Monthly", std::nullopt, false, true),
                                    MerovinTable::textCell(visitTime(i), std::nullopt, true)},
                                   [] {},
                                   name};
        };
    }
    options.framed = true;
    options.minWidth = 640;
    options.loadMore = new MerovinLoadMore([] {}, false);
    return options;
}

// The same rows for a stock view, made on demand.
class MemberModel : public QAbstractTableModel {
public:
    explicit MemberModel(int count) : count_(count) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
        case 0:
            return memberName(index.row()).left(1);
        case 1:
            return memberName(index.row());
        case 2:
            return QString("Monthly");
        default:
            return visitTime(index.row());
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        return QStringList{"", "Name", "Plan", "Last visit"}.value(section);
    }

private:
    int count_;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

struct Timing {
    double firstPaint = 0;
    QList<double> pages;
    QList<double> pageCpu; // this thread's CPU time, which other work on the machine does not inflate
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Shows what `make` builds in a fresh window, times its first paint on `paintTarget`, then pages through it.
Timing measure(const std::function<QAbstractScrollArea*(QWidget* window)>& make, int pages)
{
    QWidget window;
    applyMerovinTheme(&window, merovinKitTheme());
    window.resize(900, 700);
    PaintWatch watch;
    bool paged = false;
    Timing timing;
    QElapsedTimer clock;
    clock.start();
    QAbstractScrollArea* area = make(&window);
    area->viewport()->installEventFilter(&watch);
    watch.onFirstPaint = [&] {
        timing.firstPaint = clock.nsecsElapsed() / 1e6;
        // Each page: scroll by one page, deliver what that posted (layouts, as the event loop would), and paint
        // the window at once.
        QScrollBar* bar = area->verticalScrollBar();
        for (int i = 0; i < pages; ++i) {
            const int value = i == pages - 1 ? bar->maximum() : bar->value() + bar->pageStep();
            clock.restart();
            const double cpu = threadCpuMs();
            bar->setValue(value);
            QCoreApplication::sendPostedEvents();
            window.repaint();
            timing.pages << clock.nsecsElapsed() / 1e6;
            timing.pageCpu << threadCpuMs() - cpu;
        }
        paged = true;
    };
    window.show();
    static_cast<void>(QTest::qWaitFor([&] { return paged; }, 600'000));
    return timing;
}

void print(const char* name, int rows, const Timing& t)
{
    QList<double> sorted = t.pages;
    std::sort(sorted.begin(), sorted.end());
    const auto slowest = std::max_element(t.pages.begin(), t.pages.end());
    std::printf("%-14s rows %d, first paint %6.2f ms, %lld pages: median %.3f ms (CPU %.3f ms), p95 %.3f ms, max "
                "%.3f ms (page %lld)\n",
                name, rows, t.firstPaint, static_cast<long long>(t.pages.size()), median(t.pages), median(t.pageCpu),
                sorted[sorted.size() * 95 / 100], *slowest, static_cast<long long>(slowest - t.pages.begin()));
}

} // namespace

// `table_bench [rows] [pages]` prints, in milliseconds, the time to first paint and per scrolled page (median,
// 95th percentile and max) of the kit table in both row forms and of a stock QTableView.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ensureMerovinFonts();
    app.setFont(merovinFont(14));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int pages = qMax(1, argc > 2 ? std::atoi(argv[2]) : 200);

    const auto kit = [](int count, bool recycled) {
        return [count, recycled](QWidget* window) -> QAbstractScrollArea* {
            auto* table = new MerovinTable(members(count, recycled), window);
            table->setGeometry(window->rect());
            return table->list();
        };
    };
    const auto stock = [rows](QWidget* window) -> QAbstractScrollArea* {
        auto* view = new QTableView(window);
        auto* model = new MemberModel(rows);
        model->setParent(view);
        view->setModel(model);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setGeometry(window->rect());
        return view;
    };
    // Fonts and glyph caches warm up first, so the first view measured pays no more than the others.
    measure(kit(100, false), 5);
    print("kit, rebuilt", rows, measure(kit(rows, false), pages));
    print("kit, recycled", rows, measure(kit(rows, true), pages));
    print("QTableView", rows, measure(stock, pages));
    return 0;
}
