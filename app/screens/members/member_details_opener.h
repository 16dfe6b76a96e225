#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace merovin {

// A marker on a widget: a member opened anywhere below it goes through its open step.
class MemberDetailsOpener : public QObject {
    Q_OBJECT
public:
    using OpenStep = std::function<void(const QString& memberId)>;
    // Builds the compact member page for `memberId`, opened from `from`; none: no page.
    using CompactPage = std::function<QWidget*(const QWidget* from, const QString& memberId)>;

    // Marks `host` (which owns the marker); a later marker on the same widget replaces the earlier one.
    MemberDetailsOpener(QWidget* host, OpenStep open);

    void open(const QString& memberId) const;

    // The opener of `widget` or of its nearest ancestor that has one; none without.
    static const MemberDetailsOpener* maybeOf(const QWidget* widget);

    // How the program builds the compact member page; installed once at start.
    static void setCompactPage(CompactPage build);
    static const CompactPage& compactPage();

private:
    OpenStep open_;
};

// Opens a member from `from`: through the nearest opener when there is one, else by pushing the compact
// member page onto the nearest navigator. Returns at once.
void openMemberDetails(QWidget* from, const QString& memberId);

} // namespace merovin
