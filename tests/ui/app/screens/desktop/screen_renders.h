#pragma once

#include <QDir>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/event_pump.h"

namespace merovin::test {

// Folder for review renders: l10n_png beside the test binaries (or in the temp folder); made on first use.
inline QString rendersDir()
{
    const QString dir = QDir(qEnvironmentVariable("MEROVIN_BIN_DIR", QDir::tempPath())).filePath("l10n_png");
    QDir().mkpath(dir);
    return dir;
}

// Lets pending layout and paint events run, then writes the widget as `name`.png into rendersDir().
inline void saveRender(QWidget* w, const QString& name)
{
    drainEvents(5);
    EXPECT_TRUE(w->grab().save(QDir(rendersDir()).filePath(name + ".png")));
}

// Single-line labels that are shown must fit their text.
inline void expectNoClippedLabel(QWidget* root)
{
    for (auto* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(needed, label->contentsRect().width() + 1) << label->text().toStdString();
    }
}

} // namespace merovin::test
