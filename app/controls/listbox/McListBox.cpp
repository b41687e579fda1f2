/*
 * Shows a list of rows, either added by the host or read from the file system (drives, folders,
 * files, folder or file trees). drawList draws them into a cached image, and paintEvent copies
 * that image inside a drawn border and two scroll bars. Properties sit in a property table whose
 * rows store values and name the step a change needs: a redraw, refill, resort or new layout. The
 * current item and the selection live in a SelectionState that DrawList clamps before each draw.
 * Refresh counts the visible rows and sets up the vertical bar before drawing, and the horizontal
 * bar is set from the width the draw measured. Tree rows read by the TreeReader arrive through
 * rowsArrived, which moves every stored index past them.
 */
#include "app/controls/listbox/McListBox.h"

#include "app/controls/listbox/McImageList.h"
#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ItemTip.h"
#include "host/PropertyTable.h"
#include "host/Rounding.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <stdexcept>

namespace appcontrols {
namespace {

using namespace listbox;

constexpr int ClientEdge = 0x200;   // sunken two-pixel edge
constexpr int StaticEdge = 0x20000; // one-pixel edge
constexpr int WindowEdge = 0x100;   // raised two-pixel edge
constexpr int LineBorder = 1;       // the single-line border every style starts with

const QString Placeholder = QStringLiteral("McListBox");

[[noreturn]] void outOfRange() { throw std::out_of_range("Subscript out of range"); }

} // namespace

// Mouse tracking delivers moves with no button held, and the font starts as the ambient font.
McListBox::McListBox(QWidget* parent) : HostedControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    storeFont(ambientFont());

    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    // The bars never take the focus, so keys keep reaching the list; tracking makes valueChanged
    // fire during a thumb drag.
    for (QScrollBar* bar : {m_vbar, m_hbar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setTracking(true);
    }
    m_vbar->setSingleStep(VerticalLineStep);
    m_vbar->setPageStep(VerticalPage);
    m_hbar->setSingleStep(HorizontalLineStep);
    m_hbar->setPageStep(HorizontalPage);
    // The list follows the thumb while it is dragged; a release changes nothing.
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int v) {
        // m_syncing screens out the values syncBars sets itself, and an unchanged value draws
        // nothing.
        if (!m_syncing && v != m_top) {
            m_top = v;
            DrawList();
        }
    });
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncing && v != m_hPos) {
            m_hPos = v;
            DrawList();
        }
    });

    m_tip = new ItemTip(this);
    // The reader writes tree rows into m_items itself. rowsArrived then moves the stored indexes
    // past them, and each change of reading state redraws for the row status text.
    m_reader = new TreeReader(m_items, this);
    connect(m_reader, &TreeReader::rowsInserted, this, &McListBox::rowsArrived);
    connect(m_reader, &TreeReader::stateChanged, this, &McListBox::DrawList);
    // Drive labels come in after the fill, and each one read redraws the list.
    m_labels = new DriveLabels(this);
    connect(m_labels, &DriveLabels::labelRead, this, &McListBox::DrawList);
    layoutChildren();
}

McListBox::~McListBox()
{
    // Both timers are stopped so that no tick reaches the control while it is torn down.
    m_refreshTimer.stop();
    m_dragTimer.stop();
}

// --- persistence -----------------------------------------------------------

// In bag order, with what a change does. Font, RowHeight, Mode, Path, Filter
// and AutoRefresh have setters of their own; the table reads and writes them.
struct McListBox::Properties : host::PropertyTable<McListBox> {
    Properties() : PropertyTable(host::EqualValue::Ignore) {}

    PictureRow Picture{*this, "Picture", &Self::m_picture, QImage(), &Self::DrawList};
    // Font is set through storeFont so the widget's own font follows it; the ambient font serves
    // as its default.
    Row<QFont> Font{*this,
                    "Font",
                    [](const Self& c) { return c.m_font; },
                    [](Self& c, const QFont& f) { c.storeFont(f); },
                    &Self::ambientFont,
                    &Self::ambientFont};
    ColourRow BackColor{*this, "BackColor", &Self::m_backColor, DefaultBackColor, &Self::DrawList};
    ColourRow ForeColor{*this, "ForeColor", &Self::m_foreColor, host::SysColour::ButtonText, &Self::DrawList};
    ColourRow SelColor{*this, "SelColor", &Self::m_selColor, DefaultSelColor, &Self::DrawList};
    ColourRow SelForeColor{*this, "SelForeColor", &Self::m_selForeColor, DefaultSelForeColor, &Self::DrawList};
    Row<bool> StrechIcon{*this, "StrechIcon", &Self::m_strechIcon, false, &Self::DrawList};
    // Rows with no callback (Appearance, BorderStyle, RowHeight, Mode, Path, Filter, AutoRefresh)
    // take effect through their own setters, or through the layout, fill and refresh that
    // initProperties and readProperties run after the table.
    Row<std::int16_t> Appearance{*this, "Appearance", &Self::m_appearance, DefaultAppearance};
    Row<std::int32_t> BorderStyle{*this, "BorderStyle", &Self::m_borderStyle, DefaultBorderStyle};
    Row<bool> FullRowSelect{*this, "FullRowSelect", &Self::m_fullRowSelect, false, &Self::DrawList};
    Row<std::int32_t> SortOrder{*this, "SortOrder", &Self::m_sortOrder, std::int32_t(0), &Self::resort};
    Row<bool> IconFocus{*this, "IconFocus", &Self::m_iconFocus, true, &Self::DrawList};
    Row<std::int32_t> TextAlignment{*this, "TextAlignment", &Self::m_textAlignment, std::int32_t(0), &Self::DrawList};
    Row<std::int32_t> RowHeight{*this, "RowHeight", &Self::m_rowHeight, DefaultRowHeight};
    Row<bool> GridLines{*this, "GridLines", &Self::m_gridLines, false, &Self::DrawList};
    ColourRow GridColor{*this, "GridColor", &Self::m_gridColor, host::SysColour::ButtonFace, &Self::DrawList};
    Row<std::int32_t> BackGradient{*this, "BackGradient", &Self::m_backGradient, std::int32_t(0), &Self::DrawList};
    Row<std::int32_t> SelGradient{*this, "SelGradient", &Self::m_selGradient, std::int32_t(0), &Self::DrawList};
    ColourRow BackGradientCol{*this, "BackGradientCol", &Self::m_backGradientCol, DefaultBackGradientCol,
                              &Self::DrawList};
    ColourRow SelGradientCol{*this, "SelGradientCol", &Self::m_selGradientCol, DefaultSelGradientCol, &Self::DrawList};
    Row<bool> MultiSelect{*this, "MultiSelect", &Self::m_multiSelect, false, &Self::restartSelection};
    Row<bool> FocusRectangle{*this, "FocusRectangle", &Self::m_focusRectangle, false, &Self::DrawList};
    Row<bool> ShowIcon{*this, "ShowIcon", &Self::m_showIcon, false, &Self::DrawList};
    Row<std::int32_t> SelectionStyle{*this, "SelectionStyle", &Self::m_selectionStyle, DefaultSelectionStyle,
                                     &Self::DrawList};
    Row<bool> FlatScrollBar{*this, "FlatScrollBar", &Self::m_flatScrollBar, false, &Self::restyleBars};
    Row<bool> AutoHideScrollBars{*this, "AutoHideScrollBars", &Self::m_autoHideScrollBars, false, &Self::Refresh};
    Row<std::int32_t> Mode{*this, "Mode", &Self::m_mode, std::int32_t(0)};
    // A new control starts at the program's folder; a bag without a Path has none.
    Row<QString> Path{*this,
                      "Path",
                      [](const Self& c) { return c.m_path; },
                      [](Self& c, const QString& p) { c.m_path = p; },
                      [](const Self&) { return joinPath(QCoreApplication::applicationDirPath(), QString()); },
                      host::always(QString())};
    Row<std::int32_t> IconExtractSize{*this, "IconExtractSize", &Self::m_iconExtractSize, std::int32_t(0),
                                      &Self::reloadIcons};
    Row<QString> Filter{*this, "Filter", &Self::m_filter, QString::fromLatin1(DefaultFilter)};
    Row<bool> AutoRefresh{*this, "AutoRefresh", &Self::m_autoRefresh, true};
    Row<bool> ShowSystemFiles{*this, "ShowSystemFiles", &Self::m_showSystemFiles, false, &Self::refill};
    Row<bool> ShowHiddenFiles{*this, "ShowHiddenFiles", &Self::m_showHiddenFiles, false, &Self::refill};
};

const McListBox::Properties& McListBox::properties() { return host::propertyTable<Properties>(); }

void McListBox::initProperties()
{
    // Defaults come first; the row height is then raised to the default font and the frame laid
    // out, because FillList and Refresh measure the client area inside the border.
    properties().initialise(*this);
    raiseRowHeightToFont();
    m_sel = SelectionState();
    applyBarKind();
    layoutChildren();
    FillList();
    Refresh();
}

void McListBox::readProperties(const host::PropertyBag& bag)
{
    // The selection is emptied before the table is read, so no index from the earlier list
    // survives.
    m_sel = SelectionState();
    properties().read(*this, bag);
    // A stored row height is forced into MinRowHeight .. MaxRowHeight, then raised to the font
    // like every row-height change.
    m_rowHeight = std::clamp(m_rowHeight, MinRowHeight, MaxRowHeight);
    raiseRowHeightToFont();
    applyBarKind();
    layoutChildren(); // the border's width
    FillList();
    Refresh();
}

void McListBox::writeProperties(host::PropertyBag& bag) const { properties().write(*this, bag); }

// --- setters -----------------------------------------------------------------

void McListBox::relayout()
{
    layoutChildren();
    DrawList();
}

void McListBox::resort()
{
    // Only host items are sorted here; file-system rows keep the order the fill gave them.
    if (listMode() == ListMode::HostItems)
        m_items.sort(m_sortOrder);
    DrawList();
}

void McListBox::restartSelection()
{
    // The selection becomes the current item alone.
    m_sel.selection.clear();
    // With no valid current item the selection stays empty.
    if (m_items.valid(m_sel.listIndex))
        m_sel.selectOnly(m_sel.listIndex);
    DrawList();
}

void McListBox::restyleBars()
{
    applyBarKind();
    Refresh();
}

void McListBox::reloadIcons()
{
    // Cached icons were taken at the old size; Refresh draws them again through rowPicture at
    // IconExtractSize.
    m_icons.clear();
    Refresh();
}

void McListBox::refill()
{
    FillList();
    Refresh();
}

void McListBox::storeFont(const QFont& font)
{
    m_font = font;
    // QWidget::setFont is called directly, not the control's setFont, which would notify and
    // change RowHeight.
    QWidget::setFont(font);
}

void McListBox::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    notifyPropertyChanged(QStringLiteral("Mode"));
    // A self-filling mode reads its rows now; a host-item mode starts empty.
    if (fillsItself(listMode()))
        FillList();
    else
        Clear();
    Refresh();
}

void McListBox::setPath(const QString& path)
{
    // In FileTree mode the path cannot be set. The comparison is made before a separator is added,
    // so a path without the trailing separator counts as new even when m_path is the same folder
    // with it.
    if (path == m_path || listMode() == ListMode::FileTree)
        return;
    QString p = path;
    // An empty path stays empty; any other ends with the separator, so rowPicture can form m_path
    // + text.
    if (!p.isEmpty() && !p.endsWith(PathSeparator))
        p += PathSeparator;
    m_path = p;
    notifyPropertyChanged(QStringLiteral("Path"));
    FillList();
    Refresh();
}

void McListBox::setFont(const QFont& font)
{
    // Every set counts, and raises RowHeight to the font.
    storeFont(font);
    raiseRowHeightToFont();
    notifyPropertyChanged(QStringLiteral("Font"));
    Refresh();
}

// These setters go through the property table, whose row stores the value and names the callback
// that applies it.
void McListBox::setPicture(const QImage& picture) { properties().Picture.set(*this, picture); }
void McListBox::setForeColor(uint c) { properties().ForeColor.set(*this, c); }
void McListBox::setBackColor(uint c) { properties().BackColor.set(*this, c); }
void McListBox::setSelColor(uint c) { properties().SelColor.set(*this, c); }
void McListBox::setSelForeColor(uint c) { properties().SelForeColor.set(*this, c); }
void McListBox::setStrechIcon(bool on) { properties().StrechIcon.set(*this, on); }
void McListBox::setFullRowSelect(bool on) { properties().FullRowSelect.set(*this, on); }
void McListBox::setMultiSelect(bool on) { properties().MultiSelect.set(*this, on); }
void McListBox::setFocusRectangle(bool on) { properties().FocusRectangle.set(*this, on); }
void McListBox::setShowIcon(bool on) { properties().ShowIcon.set(*this, on); }
void McListBox::setSortOrder(int order) { properties().SortOrder.set(*this, order); }
void McListBox::setIconFocus(bool on) { properties().IconFocus.set(*this, on); }
void McListBox::setTextAlignment(int a) { properties().TextAlignment.set(*this, a); }
void McListBox::setGridLines(bool on) { properties().GridLines.set(*this, on); }
void McListBox::setGridColor(uint c) { properties().GridColor.set(*this, c); }
void McListBox::setBackGradient(int s) { properties().BackGradient.set(*this, s); }
void McListBox::setSelGradient(int s) { properties().SelGradient.set(*this, s); }
void McListBox::setBackGradientCol(uint c) { properties().BackGradientCol.set(*this, c); }
void McListBox::setSelGradientCol(uint c) { properties().SelGradientCol.set(*this, c); }
void McListBox::setSelectionStyle(int s) { properties().SelectionStyle.set(*this, s); }
void McListBox::setFlatScrollBar(bool on) { properties().FlatScrollBar.set(*this, on); }
void McListBox::setAutoHideScrollBars(bool on) { properties().AutoHideScrollBars.set(*this, on); }
void McListBox::setIconExtractSize(int size) { properties().IconExtractSize.set(*this, size); }
void McListBox::setShowSystemFiles(bool on) { properties().ShowSystemFiles.set(*this, on); }
void McListBox::setShowHiddenFiles(bool on) { properties().ShowHiddenFiles.set(*this, on); }

// The border is laid out again and drawn even for the value the control holds.
void McListBox::setAppearance(short appearance)
{
    properties().Appearance.set(*this, appearance);
    relayout();
}

void McListBox::setBorderStyle(int style)
{
    properties().BorderStyle.set(*this, style);
    relayout();
}

void McListBox::setListIndex(int index)
{
    // An index outside the list, -1 included, is ignored without an error.
    if (index < 0 || index > m_items.count() - 1)
        return;
    m_sel.listIndex = index;
    ensureVisible(index);
    // Setting ListIndex replaces any multiple selection with that item alone.
    m_sel.selectOnly(index);
    notifyPropertyChanged(QStringLiteral("ListIndex"));
    DrawList();
    emit SelChange();
}

void McListBox::setRowHeight(int height)
{
    // Example: asked for 10 with a font whose letters need 16, RowHeight becomes 16, provided that
    // lies within MaxRowHeight.
    m_rowHeight = std::clamp(height, MinRowHeight, MaxRowHeight);
    raiseRowHeightToFont();
    notifyPropertyChanged(QStringLiteral("RowHeight"));
    Refresh();
}

void McListBox::applyBarKind()
{
    // The flat kind is used in its regular style, which draws the bars as
    // the standard ones (arrow buttons, trough and thumb): the platform's
    // own bars serve both kinds.
    m_vbar->setStyleSheet(QString());
    m_hbar->setStyleSheet(QString());
}

void McListBox::setFilter(const QString& filter)
{
    // Notified in every case; only a new pattern fills the list again.
    const bool changed = filter != m_filter;
    m_filter = filter;
    if (changed)
        refill();
    notifyPropertyChanged(QStringLiteral("Filter"));
}

void McListBox::setAutoRefresh(bool on)
{
    m_autoRefresh = on;
    notifyPropertyChanged(QStringLiteral("AutoRefresh"));
    // Turning it on draws at once any additions still waiting on the refresh timer; turning it off
    // only stores the flag.
    if (on) {
        m_refreshTimer.stop();
        m_refreshCountdown = 0;
        Refresh();
    }
}

void McListBox::raiseRowHeightToFont()
{
    // The clamp comes last, so a font taller than MaxRowHeight still leaves rows at MaxRowHeight.
    m_rowHeight = std::clamp(std::max(m_rowHeight, letterHeight(m_font)), MinRowHeight, MaxRowHeight);
}

// --- items -------------------------------------------------------------------

QString McListBox::Text() const
{
    // In a single selection, clamp makes the current item -1 whenever it is not selected, so Text
    // is then empty.
    if (!m_items.valid(m_sel.listIndex))
        return QString();
    return itemText(m_items.record(m_sel.listIndex));
}

std::string McListBox::TextPath() const { return encodePath(Text()); }

int McListBox::ListIcon(int index) const
{
    // Each record packs text, icon and bold. The getters split it; the setters split it, change
    // one field and join it again.
    if (!m_items.valid(index))
        outOfRange();
    return splitItem(m_items.record(index)).icon;
}

void McListBox::setListIcon(int index, int icon)
{
    if (!m_items.valid(index))
        outOfRange();
    const ItemFields f = splitItem(m_items.record(index));
    m_items.replace(index, joinItem(f.text, icon, f.bold));
    notifyPropertyChanged(QStringLiteral("ListIcon"));
    DrawList();
}

bool McListBox::ListBold(int index) const
{
    if (!m_items.valid(index))
        outOfRange();
    return splitItem(m_items.record(index)).bold;
}

void McListBox::setListBold(int index, bool bold)
{
    if (!m_items.valid(index))
        outOfRange();
    const ItemFields f = splitItem(m_items.record(index));
    m_items.replace(index, joinItem(f.text, f.icon, bold));
    notifyPropertyChanged(QStringLiteral("ListBold"));
    DrawList();
}

QString McListBox::List(int index) const
{
    // Unlike the other per-item accessors, an invalid index gives empty text, not an exception.
    if (!m_items.valid(index))
        return QString();
    return itemText(m_items.record(index));
}

void McListBox::setList(int index, const QString& text)
{
    if (!m_items.valid(index))
        outOfRange();
    const ItemFields f = splitItem(m_items.record(index));
    m_items.replace(index, joinItem(text, f.icon, f.bold));
}

int McListBox::SelItem(int index) const
{
    // The index counts into the ascending selection, not the list: with items 2, 5 and 9 selected,
    // SelItem(1) is 5.
    if (index < 0 || index >= SelCount())
        outOfRange();
    return m_sel.selection[static_cast<std::size_t>(index)];
}

void McListBox::ClearSelection()
{
    // The current item stays selected, so a single selection still shows its choice.
    m_sel.selection.clear();
    if (m_items.valid(m_sel.listIndex))
        m_sel.selectOnly(m_sel.listIndex);
    DrawList();
    emit SelChange();
}

void McListBox::SelectAll()
{
    m_sel.selectAll(m_items.count());
    DrawList();
    emit SelChange();
}

void McListBox::AddItem(const QString& text, int index, int icon, bool bold)
{
    // Self-filling modes ignore host additions, and -1 appends at the end.
    if (fillsItself(listMode()))
        return;
    m_items.insert(index == -1 ? m_items.count() : index, joinItem(text, icon, bold));
    // Without AutoRefresh nothing is redrawn until Refresh is called.
    if (m_autoRefresh) {
        // A burst of additions is drawn once, a few ticks after the last one.
        m_refreshCountdown = 0;
        m_refreshTimer.start(RefreshTickMs, Qt::PreciseTimer, this);
    }
}

void McListBox::Remove(int index)
{
    if (fillsItself(listMode()))
        return;
    // -1 removes the current item; when nothing is current that throws.
    const int at = index == -1 ? m_sel.listIndex : index;
    if (!m_items.valid(at))
        outOfRange();
    m_items.remove(at);
    // The selection is left as it was; clamp in DrawList drops the indexes beyond the shorter
    // list.
    m_items.sort(m_sortOrder);
    Refresh();
}

void McListBox::Clear()
{
    if (fillsItself(listMode()))
        return;
    m_reader->forgetAll();
    m_items.clear();
    m_sel.selection.clear();
    // The image is blanked in the back colour at once, before Refresh draws the empty list.
    if (!m_image.isNull())
        m_image.fill(host::toQColor(m_backColor));
    Refresh();
}

void McListBox::Refresh()
{
    ++m_refreshCount;
    // Visible rows are counted first, because the vertical bar's range and whether it shows depend
    // on them.
    m_visibleRows = visibleRowsFor(clientRect().height(), m_rowHeight);
    setUpVerticalBar();
    if (listMode() == ListMode::HostItems)
        m_items.sort(m_sortOrder);
    DrawList();
}

void McListBox::CheckItem(QString& text, int& shift, int top)
{
    // A top of -1 only works out the text and shift; any other top also draws into the list image.
    QImage* target = top == -1 ? nullptr : &m_image;
    checkItemLevels(target, text, pathLevels(text, m_drives), shift, top, m_rowHeight);
    if (target)
        update();
}

// --- file-system modes -------------------------------------------------------

WalkSettings McListBox::walkSettings() const
{
    WalkSettings w;
    w.showHidden = m_showHiddenFiles;
    w.showSystem = m_showSystemFiles;
    return w;
}

// FillList draws nothing; callers follow it with Refresh.
void McListBox::FillList()
{
    // New rows: nothing is current until the user chooses a row.
    m_sel.selection.clear();
    m_sel.listIndex = -1;
    m_sel.dragIndex = -1;
    m_icons.clear();
    // Scroll positions, cached icons and the reader's work all belong to the old rows and are
    // reset with them.
    m_top = 0;
    m_hPos = 0;
    m_reader->forgetAll();
    fillItems(m_items, listMode(), m_path, m_filter, walkSettings());
    // Mount points are read again with each fill, for the entry kinds rowPicture asks for.
    m_mountPoints = mountPoints();
    // In drive modes each row's text is a drive; the list of them is kept for pathLevels, and the
    // labels are read anew.
    if (showsDrives(listMode())) {
        m_drives.clear();
        for (int i = 0; i < m_items.count(); ++i)
            m_drives << itemText(m_items.record(i));
        m_labels->reset(m_drives);
    }
}

void McListBox::ExpandToggle()
{
    const int index = m_sel.listIndex;
    if (!isTree(listMode()) || !m_items.valid(index))
        return;
    const ItemFields current = splitItem(m_items.record(index));
    // Closing: an entry with rows below it, or one still being read.
    const int below = subtreeEnd(m_items, index) - index - 1;
    if (below > 0 || m_reader->isReading(index)) {
        // The reader forgets the row and its descendants (below + 1 rows from index) before those
        // rows are removed.
        m_reader->forget(index, below + 1);
        m_items.removeRange(index + 1, below);
        // Bold marks an open row; closing clears it.
        m_items.replace(index, joinItem(current.text, current.icon, false));
        if (below > 0)
            emit rowsRemoved(index + 1, below);
        return;
    }
    // Opening: the row is bold at once; its entries come as they are read.
    m_items.replace(index, joinItem(current.text, current.icon, true));
    m_mountPoints = mountPoints();
    // The entries arrive later through rowsInserted, which reaches rowsArrived.
    m_reader->open(index, listMode(), m_filter, walkSettings());
}

void McListBox::rowsArrived(const QList<int>& rows)
{
    // Example: rows put in at 3 and 4 move a current item at 5 to 7 and leave one at 2 where it
    // was.
    auto moved = [&rows](int index) { return shiftedIndex(index, rows); };
    if (m_sel.listIndex >= 0)
        m_sel.listIndex = moved(m_sel.listIndex);
    if (m_sel.dragIndex >= 0)
        m_sel.dragIndex = moved(m_sel.dragIndex);
    // The anchor is moved even when nothing is current, because it defaults to 0, not -1.
    m_sel.anchor = moved(m_sel.anchor);
    for (int& i : m_sel.selection)
        i = moved(i);
    // The rows in view stay in view when rows come above them.
    m_top = moved(m_top);
    emit rowsInserted(rows);
    Refresh();
}

QString McListBox::rowStatus(int index) const
{
    switch (m_reader->state(index)) {
    case ReadingState::Reading:
        return QCoreApplication::translate("McListBox", "reading…");
    case ReadingState::NotAnswering:
        return QCoreApplication::translate("McListBox", "not answering");
    case ReadingState::None:
        break;
    }
    return QString();
}

QImage McListBox::rowPicture(int index, const QString& text, int icon)
{
    const int size = m_iconExtractSize;
    switch (listMode()) {
    case ListMode::HostItems:
        // Host items take their picture from the linked image list by icon number; -1, no list, or
        // a number the list does not hold gives no picture.
        if (icon == -1 || !m_imageList)
            return QImage();
        try {
            return m_imageList->ListImages(icon);
        } catch (const std::exception&) {
            return QImage();
        }
    case ListMode::Drives:
        // Icons come from m_icons by name, kind and size; FillList and a new IconExtractSize clear
        // that cache.
        return m_icons.get(text, EntryKind::Drive, size);
    case ListMode::Folders:
    case ListMode::Files: {
        const QString path = m_path + text;
        return m_icons.get(path, entryKindOf(path, false, m_mountPoints), size);
    }
    case ListMode::FolderTree:
    case ListMode::FileTree: {
        // What a listed entry is was learnt with its folder: a row is drawn
        // without asking its file system, which may no longer answer.
        const bool drive = m_items.depth(index) == 0;
        return m_icons.get(text, drive ? EntryKind::Drive : m_reader->kindOf(text), size);
    }
    default:
        return QImage();
    }
}

// --- drawing -----------------------------------------------------------------

DrawSettings McListBox::drawSettings() const
{
    DrawSettings s;
    s.mode = listMode();
    s.rowHeight = m_rowHeight;
    s.visibleRows = m_visibleRows;
    s.top = m_top;
    s.hScroll = m_hPos;
    s.focused = m_focused;
    s.font = m_font;
    s.picture = m_picture;
    // Text in a palette colour still reads on a fixed background.
    s.foreColor = host::readableTextColour(m_foreColor, m_backColor);
    s.backColor = m_backColor;
    s.selColor = m_selColor;
    s.selForeColor = host::readableTextColour(m_selForeColor, m_selColor);
    s.strechIcon = m_strechIcon;
    s.fullRowSelect = m_fullRowSelect;
    s.focusRectangle = m_focusRectangle;
    s.showIcon = m_showIcon;
    s.iconFocus = m_iconFocus;
    s.textAlignment = m_textAlignment;
    s.gridLines = m_gridLines;
    s.gridColor = m_gridColor;
    s.backGradient = m_backGradient;
    s.selGradient = m_selGradient;
    s.backGradientCol = m_backGradientCol;
    s.selGradientCol = m_selGradientCol;
    s.selectionStyle = m_selectionStyle;
    return s;
}

void McListBox::DrawList()
{
    // A draw already under way is not started again. The flag is cleared before the horizontal bar
    // is set up, so the relayout there can draw once more.
    if (m_drawing)
        return;
    m_drawing = true;
    ++m_drawCount;
    const QSize client = clientRect().size();
    // The image follows the client size, at least one pixel each way.
    if (m_image.size() != client)
        m_image = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The selection is forced into range for the current item count before every draw.
    m_sel.clamp(m_items.count(), m_multiSelect);
    if (!userMode() && listMode() == ListMode::HostItems && m_items.isEmpty()) {
        // A designer shows one selected row with the control's type name.
        m_items.append(joinItem(Placeholder, -1, false));
        m_sel.listIndex = 0;
        m_sel.selectOnly(0);
    }
    RowSources sources;
    sources.picture = [this](int i, const QString& text, int icon) { return rowPicture(i, text, icon); };
    sources.driveLabel = [this](const QString& drive) { return m_labels->label(drive); };
    sources.status = [this](int i) { return rowStatus(i); };
    const DrawResult r = drawList(m_image, m_items, m_sel, drawSettings(), sources);
    m_drawing = false;
    // The horizontal range needs the widest text, which only the draw measures.
    setUpHorizontalBar(r.textExtent);
    update();
}

// --- scroll bars ---------------------------------------------------------------

void McListBox::setUpVerticalBar()
{
    const bool wasShown = m_vShown;
    if (m_items.count() > m_visibleRows) {
        m_vShown = true;
        m_vEnabled = true;
        m_vMax = verticalMaximum(m_items.count(), m_visibleRows);
    } else {
        // When all rows fit, the list goes back to the top. With AutoHideScrollBars off the bar
        // stays shown but disabled; with it on the bar is hidden.
        m_top = 0;
        m_vMax = 0;
        m_vShown = !m_autoHideScrollBars;
        m_vEnabled = m_autoHideScrollBars;
    }
    m_top = std::clamp(m_top, 0, m_vMax);
    syncBars();
    // Showing or hiding the bar changes the client width, so the bars are laid out again.
    if (wasShown != m_vShown)
        layoutChildren();
}

void McListBox::setUpHorizontalBar(int textExtent)
{
    const bool wasShown = m_hShown;
    const int W = clientRect().width();
    const int extent = textExtent + m_hPos;
    const int max = horizontalMaximum(extent, W);
    // A negative maximum means the text fits the client width: the offset returns to 0 and the bar
    // follows the same AutoHideScrollBars rule as the vertical one.
    if (max < 0) {
        m_hPos = 0;
        m_hMax = 0;
        m_hShown = !m_autoHideScrollBars;
        m_hEnabled = m_autoHideScrollBars;
    } else {
        m_hShown = true;
        m_hEnabled = true;
        m_hMax = max;
    }
    syncBars();
    if (wasShown != m_hShown && m_relayouts < MaxRelayouts) {
        // The client area changed height: the rows that fit are counted
        // again and drawn once more (a bounded number of times, so bars that
        // take each other's room cannot flip for ever).
        ++m_relayouts;
        layoutChildren();
        m_visibleRows = visibleRowsFor(clientRect().height(), m_rowHeight);
        setUpVerticalBar();
        DrawList();
        --m_relayouts;
    }
}

void McListBox::syncBars()
{
    // m_syncing stops the valueChanged handlers from taking these values, or any clamping by
    // setRange, for user scrolls.
    m_syncing = true;
    m_vbar->setRange(0, m_vMax);
    m_vbar->setValue(m_top);
    m_vbar->setEnabled(m_vEnabled);
    m_hbar->setRange(0, m_hMax);
    m_hbar->setValue(m_hPos);
    m_hbar->setEnabled(m_hEnabled);
    m_syncing = false;
}

int McListBox::frameWidth() const
{
    // Example: ClientEdge with StaticEdge gives 1 + 2 + 1 = 4. ClientEdge wins over WindowEdge, so
    // both together still add only 2, and drawFrame draws exactly these widths.
    int w = LineBorder;
    if (m_borderStyle & ClientEdge)
        w += 2;
    else if (m_borderStyle & WindowEdge)
        w += 2;
    if (m_borderStyle & StaticEdge)
        w += 1;
    return w;
}

QRect McListBox::clientRect() const
{
    const int f = frameWidth();
    QRect r = rect().adjusted(f, f, -f, -f);
    // The shown bars take their size hints out of the area inside the frame, and the result is
    // kept at least one pixel each way.
    if (m_vShown)
        r.setRight(r.right() - m_vbar->sizeHint().width());
    if (m_hShown)
        r.setBottom(r.bottom() - m_hbar->sizeHint().height());
    if (r.width() < 1)
        r.setWidth(1);
    if (r.height() < 1)
        r.setHeight(1);
    return r;
}

void McListBox::layoutChildren()
{
    const int f = frameWidth();
    const QRect inner = rect().adjusted(f, f, -f, -f);
    const int vw = m_vbar->sizeHint().width();
    const int hh = m_hbar->sizeHint().height();
    // Each bar runs along its edge inside the frame and stops short of the corner when the other
    // bar is shown.
    m_vbar->setGeometry(inner.right() - vw + 1, inner.top(), vw, inner.height() - (m_hShown ? hh : 0));
    m_hbar->setGeometry(inner.left(), inner.bottom() - hh + 1, inner.width() - (m_vShown ? vw : 0), hh);
    m_vbar->setVisible(m_vShown);
    m_hbar->setVisible(m_hShown);
    update();
}

// Example: a client height of 100 with 6 visible rows puts rows 16.67 pixels apart.
double McListBox::rowPitch() const { return rowPitchFor(clientRect().height(), m_visibleRows); }

void McListBox::setTop(int top)
{
    // Only the position and the bar change here; callers decide whether to draw.
    top = std::clamp(top, 0, m_vMax);
    if (top == m_top)
        return;
    m_top = top;
    syncBars();
}

void McListBox::ensureVisible(int index)
{
    // With the vertical bar hidden or disabled the list cannot scroll, so nothing moves.
    if (!m_vShown || !m_vEnabled)
        return;
    // fullRows counts only rows wholly inside the client height, while m_visibleRows is at least
    // 1.
    const int fullRows = clientRect().height() / std::max(1, m_rowHeight);
    setTop(ensureVisibleTop(m_top, index, fullRows, m_visibleRows, m_vMax));
}

void McListBox::scrollVertical(int code, int track)
{
    BarState bar{m_vShown, 0, m_vMax, VerticalPage, m_top, VerticalLineStep};
    const int before = m_top;
    // The list is drawn again only if the position moved.
    setTop(scrolledPosition(bar, code, track));
    if (m_top != before)
        DrawList();
}

void McListBox::scrollHorizontal(int code, int track)
{
    BarState bar{m_hShown, 0, m_hMax, HorizontalPage, m_hPos, HorizontalLineStep};
    const int before = m_hPos;
    m_hPos = scrolledPosition(bar, code, track);
    syncBars();
    if (m_hPos != before)
        DrawList();
}

// --- painting ----------------------------------------------------------------

void McListBox::drawFrame(QPainter& p) const
{
    QRect r = rect();
    // The single-line border, in the highlight colour while the list has
    // the keyboard focus.
    const host::OleColour line = m_appearance != 0 ? host::SysColour::ButtonShadow : 0x000000;
    p.setPen(host::toQColor(hasFocus() ? host::SysColour::Highlight : line));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Each edge call draws one ring and steps inwards, so the rings here add up to the width
    // frameWidth reserves.
    r.adjust(1, 1, -1, -1);
    const QColor shadow = host::systemColour(16), light = host::systemColour(20);
    const QColor dark = host::systemColour(21), face = host::systemColour(15);
    auto edge = [&](const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    // ClientEdge draws two rings dark at the top left, WindowEdge two rings light at the top left;
    // StaticEdge adds one more ring inside in the outer ClientEdge colours.
    if (m_borderStyle & ClientEdge) {
        edge(shadow, light);
        edge(dark, face);
    } else if (m_borderStyle & WindowEdge) {
        edge(face, dark);
        edge(light, shadow);
    }
    if (m_borderStyle & StaticEdge)
        edge(shadow, light);
}

void McListBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(p);
    const QRect c = clientRect();
    p.drawImage(c.topLeft(), m_image);
    // The square where the two bars meet belongs to neither bar, so it is filled in the same
    // colour as face.
    if (m_vShown && m_hShown) {
        const QRect corner(c.right() + 1, c.bottom() + 1, m_vbar->width(), m_hbar->height());
        p.fillRect(corner, host::systemColour(15));
    }
}

void McListBox::resizeEvent(QResizeEvent* event)
{
    HostedControl::resizeEvent(event);
    // The bars are placed for the new size before Refresh counts the rows and sizes the image.
    layoutChildren();
    Refresh();
}

void McListBox::changeEvent(QEvent* event)
{
    HostedControl::changeEvent(event);
    // The list image is cached, so it is drawn again to take up the new palette's colours.
    if (event->type() == QEvent::PaletteChange)
        DrawList();
}

} // namespace appcontrols
