// Renders the kit's components in their states to PNG files, one file per group.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_date_pickers.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_filters.h"
#include "app/design/widgets/merovin_focus_ring.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_side_nav.h"
#include "app/design/widgets/merovin_tab_bar.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/design/widgets/phone_input.h"
#include "tests/support/event_pump.h"

using namespace merovin;
using namespace merovin::palette;

namespace {

// Folder for the PNG files. main sets it before the first group runs, and Board::saveWidget reads
// it for each picture.
QString outputDir;

// Runs the event loop for a moment. Qt delivers layout requests and repaints as posted events, so
// a size read or a picture taken straight after a change could still show the old state.
void settle()
{
    test::drainEvents(5);
}

// Sends the enter event straight to the widget, so no real cursor is needed and several samples on
// one board can look hovered at once. No leave event follows, which keeps the look until the board
// is saved.
void hover(QWidget* w)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &enter);
}

// Enters first, as a real pointer does before it presses. No release is sent: the sample stays
// held down for the picture, and the click is not completed.
void press(QWidget* w)
{
    hover(w);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

// A window in the desktop scope holding labelled samples in a grid.
class Board {
public:
    // The name becomes the file name without its ending, columns is the number of samples side by
    // side, and width is the least width of the window, which save() may widen but does not
    // shrink.
    Board(const QString& name, int columns, int width) : name_(name), columns_(columns)
    {
        // The highlight mode is shared by the whole process, and buttons() leaves it on keyboard.
        // Setting it back here keeps focus marks out of the boards that follow.
        MerovinFocusHighlight::instance().setMode(MerovinFocusHighlight::Mode::pointer);
        window_ = new QWidget;
        window_->resize(width, 200);
        window_->setAutoFillBackground(true);
        applyMerovinTheme(window_, merovinKitTheme());
        QPalette pal = window_->palette();
        pal.setColor(QPalette::Window, color(kPage));
        window_->setPalette(pal);
        auto* outer = new QVBoxLayout(window_);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* body = new QWidget;
        grid_ = new QGridLayout(body);
        grid_->setContentsMargins(24, 24, 24, 24);
        grid_->setHorizontalSpacing(24);
        grid_->setVerticalSpacing(8);
        outer->addWidget(new MerovinDesktopScope(body));
    }
    QWidget* window() const { return window_; }
    // Fills the grid from left to right. Each sample takes two grid rows, one for the caption and
    // one for the widget below it. On a board of 4 columns the sixth sample has count_ 5, so its
    // caption goes to row 2, column 1, and the widget to row 3. The layout gives both widgets a
    // parent in the window.
    void add(const QString& caption, QWidget* sample)
    {
        const int row = (count_ / columns_) * 2;
        const int column = count_ % columns_;
        auto* label = new MerovinText(caption, merovinFont(10, 400, true), color(kMuted));
        grid_->addWidget(label, row, column);
        // The alignment keeps a sample at its own preferred size instead of stretching it over the
        // cell. Samples that should be wide therefore get a fixed width from their caller.
        grid_->addWidget(sample, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
        grid_->setRowMinimumHeight(row + 1, 0);
        ++count_;
    }
    // Shows the window, lets it lay itself out, fits its size to the content and then takes the
    // picture. A height above zero replaces the height that the layout asks for.
    void save(int height = 0)
    {
        window_->show();
        // The size hint below is meant to come from widgets that have been shown and laid out, so
        // the events run first.
        settle();
        // adjustSize() would cap the window to the small offscreen screen.
        const QSize hint = window_->sizeHint();
        // The width can only grow: a 900 wide board whose content asks for 940 becomes 940, while
        // one that asks for 700 stays at 900. The height follows the hint both ways, so the 200
        // from the constructor is just a start value.
        window_->resize(qMax(window_->width(), hint.width()), height > 0 ? height : hint.height());
        settle();
        saveWidget(window_, name_);
    }
    // Static so that the sheet and toast windows, which have no board, are saved in the same way.
    // A file of the same name is replaced, so names must differ between the groups. Each path is
    // printed as it is written.
    static void saveWidget(QWidget* w, const QString& name)
    {
        settle();
        const QString path = QDir(outputDir).filePath(name + ".png");
        // Renders the widget with its children, not the screen, so a sheet or toast appears in the
        // picture only when it lives inside this window.
        w->grab().save(path);
        std::printf("%s\n", qPrintable(path));
    }

private:
    QString name_;
    int columns_;
    int count_ = 0;
    QWidget* window_;
    QGridLayout* grid_;
};

// Shows each button variant in its states, then the small, busy, icon and header buttons. Hover,
// press and focus are brought about by events, after the samples concerned have been laid out.
void buttons()
{
    Board board("buttons", 4, 900);
    const QList<std::pair<QString, MerovinButton::Variant>> variants{
        {"primary", MerovinButton::Variant::primary},
        {"secondary", MerovinButton::Variant::secondary},
        {"text", MerovinButton::Variant::text},
        {"destructive", MerovinButton::Variant::destructive}};
    // Four states per variant fill exactly one row of the four-column board. A fifth state would
    // shift the samples of all later variants, so the column count would have to change with it.
    for (const auto& [name, variant] : variants) {
        board.add(name + " enabled", new MerovinButton(
                                         "Save", [] {}, variant));
        auto* hovered = new MerovinButton(
            "Save", [] {}, variant);
        board.add(name + " hovered", hovered);
        auto* pressed = new MerovinButton(
            "Save", [] {}, variant);
        board.add(name + " pressed", pressed);
        // An empty callback is how a sample is made disabled; the icon and header buttons below do
        // the same.
        board.add(name + " disabled", new MerovinButton("Save", {}, variant));
        // The events go out only after the new samples have been shown and laid out, so that the
        // point (5, 5) lies on a button with its real size. Showing the window again in later
        // passes does nothing.
        board.window()->show();
        settle();
        hover(hovered);
        press(pressed);
    }
    board.add("primary small + icon",
              new MerovinButton(
                  "Add", [] {}, MerovinButton::Variant::primary, MerovinButtonSize::small, MerovinIcon::filled("add")));
    board.add("primary busy",
              new MerovinButton(
                  "Saving", [] {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, true));
    board.add("text busy", MerovinButton::text(
                               "Saving", [] {}, MerovinButtonSize::regular, {}, true));
    auto* focused = new MerovinButton("Focused", [] {});
    board.add("primary keyboard focus", focused);
    board.add("icon button", new MerovinIconButton(MerovinIcon::filled("edit"), "Edit", [] {}));
    auto* iconHover = new MerovinIconButton(MerovinIcon::filled("edit"), "Edit", [] {});
    board.add("icon button hovered", iconHover);
    board.add("icon button disabled", new MerovinIconButton(MerovinIcon::filled("edit"), "Edit", {}));
    // A lambda called on the spot builds a small row, so that two buttons share one cell under one
    // caption. The first has the destructive flag set, the second the busy flag. The other
    // combined samples in these groups are built the same way.
    board.add("icon button destructive / busy", [] {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new MerovinIconButton(
            MerovinIcon::filled("delete"), "Delete", [] {}, true));
        row->addWidget(new MerovinIconButton(
            MerovinIcon::filled("delete"), "Delete", [] {}, false, true));
        return box;
    }());
    board.add("header add button", new HeaderAddButton([] {}, "Add"));
    board.add("header add disabled", new HeaderAddButton({}, "Add"));
    board.window()->show();
    settle();
    hover(iconHover);
    // Comes after the hover and right before the save, because the mode applies to the whole
    // process. The focus is given with the Tab reason, as if the user had reached the button from
    // the keyboard, and after show(), since a hidden widget can't take it yet.
    MerovinFocusHighlight::instance().setMode(MerovinFocusHighlight::Mode::keyboard);
    focused->setFocus(Qt::TabFocusReason);
    board.save();
}

// Puts the controls for choosing on one board: segments, chips, pills, badges, menus, tabs, a
// stepper and checkboxes. The handlers do nothing, but they have to be there where a control
// should look usable.
void choiceControls()
{
    Board board("choice_controls", 2, 900);
    const QList<MerovinSegment<QString>> segments{{"a", "Day", {}}, {"b", "Week", {}}, {"c", "Month", {}}};
    board.add("segmented", new MerovinSegmented<QString>(segments, "b", [](const QString&) {}));
    // Same segments and same selection as the sample before, but with an empty handler, so the two
    // differ only in being disabled.
    board.add("segmented disabled", new MerovinSegmented<QString>(segments, "b", {}));
    auto* expanded = new MerovinSegmented<QString>(
        segments, "a", [](const QString&) {}, true);
    // The expanding form needs a given width to spread over; the grid would otherwise leave it at
    // its preferred size and it could look like the plain one.
    expanded->setFixedWidth(400);
    board.add("segmented expand", expanded);
    const QList<MerovinChoice<int>> chips{{1, "Mon", {}, {}}, {2, "Tue", {}, {}}, {3, "Wed", {}, {}}};
    // The selection names values, not positions: 2 is the value of "Tue", which stands at index 1.
    auto* chipRow = new MerovinChoiceChips<int>(chips, QSet<int>{2}, [](const int&) {});
    chipRow->setFixedWidth(400);
    board.add("chips (Tue selected)", chipRow);
    board.add("pills", [] {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new MerovinPill(
            "Active", true, [] {}, MerovinIcon::filled("check_circle")));
        row->addWidget(new MerovinPill("Expired", false, [] {}));
        return box;
    }());
    board.add("badges", [] {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new MerovinBadge("NEW", MerovinBadgeTone::brand));
        row->addWidget(new MerovinBadge("Draft", MerovinBadgeTone::neutral));
        return box;
    }());
    // Puts a menu with one entry beside a menu with none, so the two looks can be compared.
    board.add("menu button / empty", [] {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new MerovinMenuButton("More", {{"edit", MerovinIcon::filled("edit"), "Edit", [] {}, false}}));
        row->addWidget(new MerovinMenuButton("More", {}));
        return box;
    }());
    // Three labels but a single icon, which covers an icon list that is shorter than the list of
    // tabs.
    auto* tabs = new MerovinTabBar({"Overview", "Passes", "Activity"}, {MerovinIcon::filled("person")}, 1, [](int) {});
    tabs->setFixedWidth(420);
    board.add("tab bar", tabs);
    // One of the two step handlers is empty, so the sample shows a usable and an unusable
    // direction together.
    board.add("stepper", new MerovinStepper({"15 minutes before", [] {}, {}, "Earlier", "Later", "m", "p"}));
    board.add("checkbox rows", [] {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new MerovinCheckboxRow("Send a copy", true, [](bool) {}));
        column->addWidget(new MerovinCheckboxRow("Notify members", false, [](bool) {}));
        return box;
    }());
    board.save();
}

// Shows the input fields empty, filled, invalid, disabled and focused. Dates and times are fixed
// values, not taken from the clock, so two runs give the same picture.
void fields()
{
    Board board("fields", 2, 900);
    // Builds a text field from common defaults. The tweak runs after the defaults are set and
    // before the field is created, so it can override any of them. It is a generic parameter
    // because each caller passes a lambda of its own type.
    const auto text = [](std::optional<QString> label, QString value, auto tweak) {
        auto* controller = new MerovinTextController(value);
        MerovinTextFieldOptions options;
        options.controller = controller;
        options.label = label;
        options.placeholder = "Type here";
        tweak(options);
        auto* field = new MerovinTextField(options);
        // The controller has to exist before the field that uses it, so it starts without a parent
        // and is handed to the field afterwards, which then deletes it.
        controller->setParent(field);
        field->setFixedWidth(380);
        return field;
    };
    board.add("text field empty", text(QString("Name"), "", [](auto&) {}));
    board.add("text field filled + helper",
              text(QString("Name"), "Ana Horvat", [](auto& o) { o.helper = "As on the card"; }));
    board.add("required", text(QString("E-mail"), "", [](auto& o) { o.required = true; }));
    board.add("invalid", text(QString("E-mail"), "ana@", [](auto& o) { o.invalid = true; }));
    // The validator returns a message for bad input and would return nullopt for good input. This
    // one ignores its argument and fails for any text.
    auto* withError = text(QString("Title"), "", [](auto& o) {
        o.validator = [](const QString&) -> std::optional<QString> { return QString("This field is required"); };
    });
    // Nobody types or submits here, so the check is started by hand to bring the message up before
    // the picture is taken.
    withError->validate();
    board.add("validator error", withError);
    // Kept in a variable because the focus can be given only at the end, once the window is
    // visible.
    auto* focused = text(QString("Focused"), "Typing", [](auto&) {});
    board.add("focused", focused);
    board.add("secret", text(QString("Password"), "secret", [](auto& o) { o.obscure = true; }));
    board.add("multiline", text(QString("Message"), "Hello,\nsee you soon", [](auto& o) {
                  o.maxLines = 6;
                  o.minLines = 3;
              }));
    board.add("disabled", text(QString("Disabled"), "Fixed", [](auto& o) { o.enabled = false; }));
    MerovinSearchFieldOptions search;
    search.hint = "Search members";
    search.onChanged = [](const QString&) {};
    search.width = 380;
    board.add("search field", new MerovinSearchField(search));
    // The value 7 lies inside the limits 1 and 31, so neither step button stands at its end.
    MerovinNumberFieldOptions number;
    number.label = "Days";
    number.value = 7;
    number.min = 1;
    number.max = 31;
    number.width = 140;
    number.showButtons = true;
    number.onChanged = [](std::optional<int>) {};
    board.add("number field with buttons", new MerovinNumberField(number));
    const QList<MerovinChoice<QString>> plans{{"m", "Monthly", {}, {}}, {"y", "Yearly", {}, {}}};
    MerovinDropdownOptions dropdown;
    dropdown.label = "Plan";
    dropdown.hint = "Choose a plan";
    // The selection is the value "y", which stands for the label "Yearly". The same dropdown
    // options serve the next sample, so the two share their label and hint and differ in handler
    // and value.
    auto* chosen =
        new MerovinDropdownField<QString>([](const std::optional<QString>&) {}, plans, QString("y"), dropdown);
    chosen->setFixedWidth(380);
    board.add("dropdown", chosen);
    // Both the handler and the value are missing here, so the field is disabled and has nothing
    // chosen.
    auto* empty = new MerovinDropdownField<QString>({}, plans, std::nullopt, dropdown);
    empty->setFixedWidth(380);
    board.add("dropdown disabled, no value", empty);
    MerovinDateFieldData date;
    date.label = "Valid from";
    // The chosen day has to lie between the first and last date given below; 5 March 2025 is well
    // inside 2020 to 2030.
    date.date = QDate(2025, 3, 5);
    date.firstDate = QDate(2020, 1, 1);
    date.lastDate = QDate(2030, 1, 1);
    date.onChanged = [](const QDate&) {};
    auto* dateField = new MerovinDateField(date);
    dateField->setFixedWidth(380);
    board.add("date field", dateField);
    MerovinTimeFieldData time;
    time.label = "Opens";
    time.time = QTime(9, 30);
    time.use24HourFormat = true;
    time.onChanged = [](const QTime&) {};
    auto* timeField = new MerovinTimeField(time);
    timeField->setFixedWidth(380);
    board.add("time field", timeField);
    PhoneInputData phone;
    phone.label = "Phone";
    phone.dialCode = "+385";
    phone.required = true;
    phone.onChanged = [](const QString&) {};
    auto* phoneInput = new PhoneInput(phone);
    phoneInput->setFixedWidth(380);
    board.add("phone input", phoneInput);
    board.window()->show();
    settle();
    // The focus goes to the inner line edit, which is the widget that takes the typing, and not to
    // the field around it. The highlight mode is still pointer, as the board set it.
    focused->lineEdit()->setFocus();
    board.save();
}

// Shows the widgets that display a state without asking for input: notices, empty and error
// states, info rows, statistics, progress and status marks.
void display()
{
    Board board("display", 2, 1000);
    const QList<std::pair<QString, MerovinNoticeTone>> tones{{"info", MerovinNoticeTone::info},
                                                             {"warning", MerovinNoticeTone::warning},
                                                             {"error", MerovinNoticeTone::error},
                                                             {"success", MerovinNoticeTone::success},
                                                             {"accent", MerovinNoticeTone::accent}};
    // One notice per tone with the same text, so the pictures differ only in the title and in what
    // the tone changes.
    for (const auto& [name, tone] : tones) {
        auto* notice = new MerovinNotice(tone, "The reader is connected and ready.", "Notice " + name);
        notice->setFixedWidth(440);
        board.add("notice " + name, notice);
    }
    // The empty braces leave out the title and the two null pointers leave out the further parts,
    // so the last argument, which turns the busy look on, can be reached.
    auto* busy = new MerovinNotice(MerovinNoticeTone::info, "Checking the pass...", {}, nullptr, nullptr, true);
    busy->setFixedWidth(440);
    board.add("notice busy", busy);
    board.add("empty state", new MerovinEmptyState(MerovinIcon::outlined("inbox"), "No members yet",
                                                   "Add your first member to get started."));
    board.add("error state", new MerovinErrorState(
                                 "Could not load the members.", [] {}, "HTTP 503"));
    // Fills the mono flag, icon, subtitle and warning in one row, which shows how they fit
    // together at a width of 440.
    MerovinInfoRowData info;
    info.label = "Member number";
    info.value = "M-000123";
    info.mono = true;
    info.icon = MerovinIcon::outlined("badge");
    info.subtitle = "Since March 2024";
    info.warning = "Expires in 3 days";
    auto* infoRow = new MerovinInfoRow(info);
    infoRow->setFixedWidth(440);
    board.add("info row", infoRow);
    auto* stats = new MerovinStatsHeader({{"128", "Members"}, {"42", "Active"}, {"7", "Expired"}}, "This month");
    stats->setFixedWidth(440);
    board.add("stats header", stats);
    // The bar is given a width here because the grid would otherwise leave it at its preferred
    // size. The two calls below cover the plain and the gradient fill.
    const auto bar = [](std::optional<double> v, bool gradient) {
        auto* b = new MerovinProgressBar(v, gradient);
        b->setFixedWidth(440);
        return b;
    };
    board.add("progress 0.333", bar(0.333, false));
    board.add("progress gradient 0.7", bar(0.7, true));
    board.add("status icons / event badge", [] {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new MerovinStatusIcon(true, "Checked in"));
        row->addWidget(new MerovinStatusIcon(false, "Checked out"));
        row->addWidget(
            new MerovinEventBadge(MerovinIcon::filled("nfc"), merovinStatusColor(MerovinStatus::frozen), "Scan"));
        row->addWidget(new MerovinLoader(56));
        return box;
    }());
    board.save();
}

// Shows settings rows in a section on the left, and account, list and sidebar tiles in a column on
// the right.
void tiles()
{
    Board board("settings_tiles", 2, 1000);
    MerovinSettingsTileData plain;
    plain.icon = MerovinIcon::filled("settings");
    plain.title = "Language";
    plain.subtitle = "English";
    plain.onTap = [] {};
    // The tiles that follow are copies of plain with a few fields changed. A field added to plain
    // above this point reaches all four copies, one set after a copy is made does not.
    MerovinSettingsTileData destructive = plain;
    destructive.title = "Sign out";
    // The copy brought the subtitle "English" along, so it has to be cleared for a tile that
    // should have none.
    destructive.subtitle = std::nullopt;
    destructive.destructive = true;
    MerovinSettingsTileData disabled = plain;
    disabled.title = "Disabled tile";
    // The tap handler copied from plain stays in place, so this sample shows that the enabled flag
    // by itself turns the tile off.
    disabled.enabled = false;
    MerovinSettingsTileData trailing = plain;
    trailing.title = "Reader";
    trailing.trailing = MerovinTrailing::status(color(kSuccess), true, "Online");
    MerovinSettingsTileData button = plain;
    button.title = "Payment account";
    button.trailing = MerovinTrailing::button("Connect", [] {});
    MerovinSwitchTileData on;
    on.icon = MerovinIcon::filled("settings");
    on.title = "Run in background";
    on.subtitle = "Keep reading when the window is closed";
    on.value = true;
    on.onChanged = [](bool) {};
    // Copied after on is complete, so the off and inert switches share its icon, title and
    // subtitle.
    MerovinSwitchTileData off = on;
    off.value = false;
    MerovinSwitchTileData inert = on;
    // Without a handler the switch can't be changed, yet its value is still true. The sample
    // therefore shows an inert switch that is on.
    inert.onChanged = {};
    MerovinSectionData section;
    section.title = "General";
    // The order here is the order of the rows in the section. The tiles are made without a parent
    // and handed over to the section.
    section.rows = {new MerovinSettingsTile(plain),    new MerovinSettingsTile(trailing),
                    new MerovinSettingsTile(button),   makeMerovinSwitchTile(on),
                    makeMerovinSwitchTile(off),        makeMerovinSwitchTile(inert),
                    new MerovinSettingsTile(disabled), new MerovinSettingsTile(destructive)};
    section.dividers = true;
    section.footer = "Changes apply at once.";
    auto* sectionView = new MerovinSection(section);
    sectionView->setFixedWidth(460);
    board.add("section with tiles", sectionView);
    // A plain column at a fixed 300 wide, about the shape of a sidebar, so that the tiles are seen
    // in a narrow place.
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new MerovinAccountTile({"Ana Horvat", QString("ana@example.com"), std::nullopt, "A", [] {}}));
    MerovinListTileData list;
    list.leading = new MerovinInitialAvatar("M", 20);
    list.title = "Marko Kovač";
    list.subtitle = "Monthly plan · valid";
    list.showChevron = true;
    list.onTap = [] {};
    column->addWidget(new MerovinListTile(list));
    column->addWidget(new MerovinSideNavTile(
        MerovinIcon::outlined("people"), "Members", true, [] {}, false));
    column->addWidget(new MerovinSideNavTile(
        MerovinIcon::outlined("door_front"), "Doors", false, [] {}, false));
    auto* reader = new MerovinSideNavStatusTile(
        MerovinIcon::filled("nfc"), "Reader connected", color(kSuccess), "ACR122U", [] {}, false);
    reader->setObjectName("side-nav-reader");
    column->addWidget(reader);
    MerovinSideNavAccountData account;
    account.avatar = new MerovinInitialAvatar("A", 16);
    account.name = "Ana Horvat";
    account.subtitle = "Owner";
    account.trailingIcon = MerovinIcon::filled("settings");
    account.trailingLabel = "Settings";
    account.onTap = [] {};
    auto* settings = new MerovinSideNavAccountTile(account);
    settings->setObjectName("side-nav-settings");
    column->addWidget(settings);
    column->addWidget(new MerovinSideNavTile(
        MerovinIcon::outlined("people"), "Members", false, [] {}, true));
    side->setFixedWidth(300);
    board.add("account, list and sidebar tiles", side);
    board.save();
}

// Shows the filter strip, the selectable cards in their states and the leading marks of an ordered
// list.
void cardsAndFilters()
{
    Board board("cards_filters", 2, 1000);
    const QList<MerovinChoice<QString>> kinds{{"all", "All", {}, {}}, {"in", "Check-ins", {}, {}}};
    // Capturing by reference is fine here because the lambda is called at once and is not kept;
    // the filter buttons are given the list itself.
    board.add("filter strip", [&] {
        // The second button has the value "x", which matches neither choice in kinds. The text
        // "Last 7 days" is therefore passed along with it, as for a value that has no label of its
        // own in the list.
        auto* strip = new MerovinFilterStrip(
            {new MerovinFilterButton<QString>(
                 "Kind", kinds, "all", [](const QString&) {}, MerovinIcon::filled("filter_list")),
             new MerovinFilterButton<QString>(
                 "Period", kinds, "x", [](const QString&) {}, MerovinIcon::outlined("calendar_today"),
                 QString("Last 7 days"), true)});
        strip->setFixedWidth(460);
        return strip;
    }());
    // Builds one card for each mix of flags. The selected and dimmed flags go to both the image
    // tile and the card, so the two can't disagree. An empty tap gives the inert card, and an
    // empty badge text stands for no badge.
    const auto card = [](bool selected, bool dimmed, std::function<void()> tap, QString badge) {
        MerovinSelectCardData d;
        d.leading = new MerovinImageTile(std::nullopt, MerovinIcon::filled("credit_card"), dimmed, selected);
        d.title = "Membership card";
        d.subtitle = "A pass with a member number and a QR code";
        d.badge = badge;
        d.selected = selected;
        d.dimmed = dimmed;
        d.onTap = std::move(tap);
        d.radio = true;
        auto* c = new MerovinSelectCard(d);
        c->setFixedWidth(440);
        return c;
    };
    board.add("select card selected", card(
                                          true, false, [] {}, "NEW"));
    board.add("select card", card(false, false, [] {}, {}));
    board.add("select card dimmed", card(false, true, [] {}, {}));
    board.add("select card inert", card(false, false, {}, {}));
    board.add("order leading", [] {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new MerovinOrderLeading(0, true, false, true));
        row->addWidget(new MerovinOrderLeading(1, true, true, true));
        row->addWidget(new MerovinOrderLeading(2, false, false, false));
        return box;
    }());
    board.save();
}

// Builds the options for the small table with ready-made rows. The cells and the load-more row are
// new widgets on each call, so two tables can't share one result; tables() calls this once per
// table.
MerovinTableOptions tableOptions()
{
    MerovinTableOptions options;
    options.columns = {{"", 1, 40, Qt::AlignLeading},
                       {"Name", 3, {}, Qt::AlignLeading},
                       {"Plan", 2, {}, Qt::AlignLeading},
                       {"Last visit", 1, 120, Qt::AlignTrailing}};
    QList<MerovinTableRow> rows;
    const QStringList names{"Ana Horvat", "Marko Kovač", "Ivana Novak"};
    for (int i = 0; i < 3; ++i) {
        // Each row needs a key of its own, here member-0 to member-2, and one cell per column,
        // four in all. Only the middle row gets a tap handler, so rows with and without one are
        // seen next to each other.
        rows.append({QString("member-%1").arg(i),
                     {new MerovinInitialAvatar(names[i].left(1), 16), MerovinTable::textCell(names[i]),
                      MerovinTable::textCell("Monthly", std::nullopt, false, true),
                      MerovinTable::textCell("09:4" + QString::number(i), std::nullopt, true)},
                     i == 1 ? std::function<void()>([] {}) : std::function<void()>(),
                     names[i]});
    }
    options.rows = rows;
    // The least width of the content. A table 740 wide has room for it, while one 470 wide is
    // narrower than 640 and has to scroll sideways.
    options.minWidth = 640;
    options.framed = true;
    options.loadMore = new MerovinLoadMore([] {}, false);
    return options;
}

// Saves four pictures: a table that fits, one that is too narrow, builder tables at the top and
// scrolled, and a very long one at its end. The first two use ready rows, the others make rows by
// index.
void tables()
{
    Board wide("table", 1, 800);
    wide.add("table at 740 wide", [] {
        auto* t = new MerovinTable(tableOptions());
        t->setFixedWidth(740);
        return t;
    }());
    wide.save();
    Board narrow("table_narrow", 1, 520);
    narrow.add("table at 470 wide (sideways scroll)", [] {
        auto* t = new MerovinTable(tableOptions());
        t->setFixedWidth(470);
        return t;
    }());
    narrow.save();
    // Builder rows in a fixed-height list: at the top and scrolled into the middle.
    const auto builderTable = [](int width, int rows = 12) {
        MerovinTableOptions options;
        options.columns = {{"Name", 3, {}, Qt::AlignLeading}, {"Last visit", 1, 120, Qt::AlignTrailing}};
        // Gives a count and a function in place of a list of rows. A row follows from its index
        // alone, so 100,000 rows need no list prepared here.
        options.rowCount = rows;
        options.rowBuilder = [](int i) {
            // The minutes run from 10 to 59 and then start again, so they keep two digits: index 3
            // gives "09:13" and index 59 gives "09:19". Every third row, beginning with the first,
            // has a tap handler.
            return MerovinTableRow{QString("member-%1").arg(i),
                                   {MerovinTable::textCell(QString("Member %1").arg(i + 1)),
                                    MerovinTable::textCell(QString("09:%1").arg(10 + i % 50), std::nullopt, true)},
                                   i % 3 == 0 ? std::function<void()>([] {}) : std::function<void()>(),
                                   {}};
        };
        options.minWidth = 640;
        options.framed = true;
        options.loadMore = new MerovinLoadMore([] {}, false);
        auto* t = new MerovinTable(options);
        // The fixed height makes the rows scroll inside the table; without it a long table could
        // ask the window to grow with its rows.
        t->setFixedSize(width, 400);
        return t;
    };
    Board builder("table_builder", 2, 1400);
    // Remembers the two tables to be scrolled. emplace_back returns the pointer it has just
    // stored, so one expression both records the table and passes it to the board.
    QList<MerovinTable*> scrolled;
    builder.add("builder rows at 640 wide", builderTable(640));
    builder.add("builder rows scrolled by 200", scrolled.emplace_back(builderTable(640)));
    builder.add("builder rows at 470 wide", builderTable(470));
    builder.add("builder rows at 470 scrolled by 200", scrolled.emplace_back(builderTable(470)));
    // Shown before scrolling, because a scroll bar has no range until its list has been laid out.
    builder.window()->show();
    // A scroll bar cuts a value to the range it has at that moment, and that range can still grow
    // while the layout settles. If the maximum were 120 on the first pass, the bar would stop at
    // 120; a later pass with a larger maximum reaches 200. Asking again after each settling makes
    // the final position independent of how many passes the layout takes, up to ten.
    for (int i = 0; i < 10; ++i) {
        settle();
        for (MerovinTable* t : scrolled) {
            // The list is found by its object name. If that name changes, the search gives null,
            // the scrolling is skipped and the picture shows the top of the table.
            if (auto* list = t->findChild<QAbstractScrollArea*>("merovin-table-list")) {
                list->verticalScrollBar()->setValue(200);
            }
        }
    }
    builder.save();

    Board longList("table_builder_long", 1, 800);
    auto* members = builderTable(740, 100000);
    longList.add("100,000 builder rows scrolled to the end", members);
    longList.window()->show();
    // The maximum read below is useful only after the layout has run, since it depends on the
    // number of rows and the visible height.
    settle();
    if (auto* list = members->findChild<QAbstractScrollArea*>("merovin-table-list")) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    }
    longList.save();
}

// Makes a 900 by 640 window with an empty members page, for sheets and toasts to open over. It
// comes back shown and laid out, and the caller has to delete it. A fresh window per picture keeps
// one sheet from showing up in the next.
QWidget* sheetWindow()
{
    // These windows are made without a Board, so the shared highlight mode has to be set here as
    // well.
    MerovinFocusHighlight::instance().setMode(MerovinFocusHighlight::Mode::pointer);
    auto* window = new QWidget;
    window->resize(900, 640);
    applyMerovinTheme(window, merovinKitTheme());
    auto* scope = new MerovinDesktopScope(nullptr, window);
    // There is no layout in this window, so the scope gets its size by hand and would not follow a
    // later resize.
    scope->setGeometry(window->rect());
    MerovinPageData page;
    page.title = "Members";
    page.actions = {new HeaderAddButton([] {}, "Add member")};
    page.body = new MerovinEmptyState(MerovinIcon::outlined("inbox"), "No members yet");
    scope->setChild(new MerovinPage(page));
    window->show();
    settle();
    return window;
}

// Opens each kind of sheet in a block of its own: make a window, open the sheet over its page,
// save the picture, delete the window. The blocks share no state, so they can be reordered, or one
// added, without touching the others.
void sheets()
{
    {
        QWidget* window = sheetWindow();
        // Taken before the sheet opens, so the bare page gets a picture too.
        Board::saveWidget(window, "page");
        // The returned task is held in a variable and not awaited. It would finish with the user's
        // answer, and since nobody answers here, waiting for it would block the run. The callback
        // that stands for the deletion just reports success.
        auto task = showConfirmSheet(window->findChild<MerovinPage*>(), "Delete", MerovinIcon::filled("delete"),
                                     "The member and their passes are removed for good.",
                                     []() -> QCoro::Task<bool> { co_return true; }, "Delete member",
                                     {color(kError), {}, nullptr});
        Board::saveWidget(window, "confirm_sheet");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        auto task = showMerovinMessageSheet(window->findChild<MerovinPage*>(), "The pass was sent to the member.",
                                            "Pass sent", {MerovinNoticeTone::success, "Open pass", {}, {}, {}});
        Board::saveWidget(window, "message_sheet");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        auto* page = window->findChild<MerovinPage*>();
        // The sheet's content comes from a function that builds the form and returns it. The
        // result type int is needed by the template; no result is read here.
        auto task = showMerovinSheet<int>(
            page,
            [] {
                auto* body = new QWidget;
                auto* column = new QVBoxLayout(body);
                column->setContentsMargins(0, 0, 0, 0);
                // The body is the controller's parent, so the text lives as long as the field that
                // shows it and is deleted together with it.
                auto* controller = new MerovinTextController("Ana", body);
                MerovinTextFieldOptions name;
                name.controller = controller;
                name.label = "First name";
                name.required = true;
                column->addWidget(new MerovinTextField(name));
                MerovinFormSheetData data;
                data.title = "Edit member";
                data.icon = MerovinIcon::filled("edit");
                data.body = body;
                data.notice = new MerovinNotice(MerovinNoticeTone::info, "Changes reach the pass within a minute.");
                data.actions = {MerovinButton::secondary("Cancel", [] {}), new MerovinButton("Save", [] {})};
                return new MerovinFormSheet(data);
            },
            {false, 560});
        Board::saveWidget(window, "form_sheet");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        const QList<MerovinChoice<QString>> choices{{"hr", "Croatian", QString("Hrvatski"), QString("Europe")},
                                                    {"de", "German", QString("Deutsch"), QString("Europe")},
                                                    {"en", "English", {}, QString("World")}};
        // The current choice is given by value, "de", which selects "German". The list covers
        // entries with and without a second name, and two groups, one with two entries and one
        // with a single entry.
        auto task = showMerovinChoiceSheet<QString>(window->findChild<MerovinPage*>(), choices, QString("de"),
                                                    "Language", true);
        Board::saveWidget(window, "choice_sheet");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        // The sheet gets a pointer to this object, so it is declared before the sheet opens and
        // stays in scope until after the window is deleted.
        MerovinSheetCloser closer;
        // The window is the parent, so deleting the window also frees the progress value. The
        // value is set before the sheet opens and is there for its first paint.
        auto* progress = new MerovinProgressValue(window);
        progress->setValue(0.456);
        auto task = showMerovinProgressSheet(window->findChild<MerovinPage*>(), &closer, "Publishing template",
                                             {"Uploading images", progress, [] {}});
        Board::saveWidget(window, "progress_sheet");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        // All three dates are fixed, so the picture does not depend on the day of the run. The
        // range of 3 to 9 March 2025 covers one full week, Monday to Sunday.
        auto task =
            showMerovinDateRangePicker(window->findChild<MerovinPage*>(),
                                       MerovinDateRange{QDate(2025, 3, 3), QDate(2025, 3, 9)}, QDate(2025, 3, 12));
        Board::saveWidget(window, "date_range_picker");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        auto task = showMerovinTimePicker(window->findChild<MerovinPage*>(), QTime(9, 0), true);
        Board::saveWidget(window, "time_picker");
        delete window;
    }
    {
        QWidget* window = sheetWindow();
        // The same picker with the 24-hour flag off. An afternoon time is used so that the two
        // forms differ: 14:30 is 2:30 in the afternoon on a 12-hour clock.
        auto task = showMerovinTimePicker(window->findChild<MerovinPage*>(), QTime(14, 30), false);
        Board::saveWidget(window, "time_picker_12h");
        delete window;
    }
}

// Saves one picture per toast tone and one of a busy toast. Each has a new window, so a toast from
// an earlier picture can't still be on screen.
void toasts()
{
    // Set before the first toast is shown. The setting is not undone, which touches no other group
    // because main runs this one last.
    setMerovinToastTiming({0});
    const QList<std::pair<QString, MerovinToastTone>> tones{{"info", MerovinToastTone::info},
                                                            {"success", MerovinToastTone::success},
                                                            {"warning", MerovinToastTone::warning},
                                                            {"error", MerovinToastTone::error}};
    for (const auto& [name, tone] : tones) {
        QWidget* window = sheetWindow();
        MerovinToastOptions options;
        options.tone = tone;
        // The title carries the name of the tone, and so does the file name, which makes a picture
        // easy to match with its entry in the list.
        options.title = "Toast " + name;
        showMerovinToast(window->findChild<MerovinPage*>(), "Saved the member's changes.", options);
        Board::saveWidget(window, "toast_" + name);
        delete window;
    }
    QWidget* window = sheetWindow();
    MerovinToastOptions busy;
    busy.busy = true;
    // A busy toast stands for work that is still running, so this sample can't be dismissed. Its
    // tone and title are left at their defaults.
    busy.dismissible = false;
    showMerovinToast(window->findChild<MerovinPage*>(), "Hold the phone still", busy);
    Board::saveWidget(window, "toast_busy");
    delete window;
}

} // namespace

int main(int argc, char** argv)
{
    // A platform already chosen in the environment is kept, so the gallery can also run on a real
    // display. The choice must be made before QApplication is built, because that is when the
    // platform plugin is loaded.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Fonts can be registered only once the application object exists, and they must be there
    // before the first widget measures its text. The application font set next then covers widgets
    // that choose none themselves.
    ensureMerovinFonts();
    app.setFont(merovinFont(14));
    // The first argument names the output folder. Without it the pictures go to kit_gallery_png
    // beside the program, whatever the current directory is.
    outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                         : QDir(QCoreApplication::applicationDirPath()).filePath("kit_gallery_png");
    // Creates missing parent folders as well and accepts a folder that is already there. It has to
    // run before the first group, because saving a picture does not create folders.
    QDir().mkpath(outputDir);
    // The groups run one after another and each builds its own windows. Their order matters in one
    // place: toasts() changes the toast timing for the rest of the process, so it stays at the
    // end.
    buttons();
    choiceControls();
    fields();
    display();
    tiles();
    cardsAndFilters();
    tables();
    sheets();
    toasts();
    return 0;
}
