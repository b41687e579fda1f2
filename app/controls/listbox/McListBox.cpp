#include "app/controls/listbox/McListBox.h"

#include "app/controls/listbox/McImageList.h"
#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ItemTip.h"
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

McListBox::McListBox(QWidget* parent) : HostedControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_p.font = ambientFont();
    QWidget::setFont(m_p.font);

    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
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
    layoutChildren();
}

McListBox::~McListBox()
{
    m_refreshTimer.stop();
    m_dragTimer.stop();
}

// --- persistence -----------------------------------------------------------

void McListBox::initProperties()
{
    m_p = ListBoxProperties();
    m_p.font = ambientFont();
    // A new control starts at the program's folder (a bag without a Path has none).
    m_p.path = joinPath(QCoreApplication::applicationDirPath(), QString());
    QWidget::setFont(m_p.font);
    raiseRowHeightToFont();
    m_sel = SelectionState();
    applyBarKind();
    layoutChildren();
    FillList();
    Refresh();
}

void McListBox::readProperties(const host::PropertyBag& bag)
{
    m_sel = SelectionState();
    m_p = readPersisted(bag, ambientFont());
    QWidget::setFont(m_p.font);
    raiseRowHeightToFont();
    applyBarKind();
    layoutChildren(); // the border's width
    FillList();
    Refresh();
}

void McListBox::writeProperties(host::PropertyBag& bag) const { writePersisted(bag, m_p, ambientFont()); }

// --- setters -----------------------------------------------------------------

template <typename T>
void McListBox::assign(T& field, const T& value, const char* name, Effect effect)
{
    if (field == value)
        return;
    field = value;
    notifyPropertyChanged(QString::fromLatin1(name));
    applyEffect(effect);
}

void McListBox::applyEffect(Effect effect)
{
    switch (effect) {
    case Effect::None: break;
    case Effect::Draw: DrawList(); break;
    case Effect::Refresh: Refresh(); break;
    case Effect::Fill:
        FillList();
        Refresh();
        break;
    }
}

void McListBox::setMode(int mode)
{
    if (mode == m_p.mode)
        return;
    m_p.mode = mode;
    notifyPropertyChanged(QStringLiteral("Mode"));
    if (fillsItself(listMode()))
        FillList();
    else
        Clear();
    Refresh();
}

void McListBox::setPath(const QString& path)
{
    if (path == m_p.path || listMode() == ListMode::FileTree)
        return;
    QString p = path;
    if (!p.isEmpty() && !p.endsWith(PathSeparator))
        p += PathSeparator;
    m_p.path = p;
    notifyPropertyChanged(QStringLiteral("Path"));
    FillList();
    Refresh();
}

void McListBox::setPicture(const QImage& picture) { assign(m_p.picture, picture, "Picture", Effect::Draw); }

void McListBox::setFont(const QFont& font)
{
    m_p.font = font;
    QWidget::setFont(font);
    raiseRowHeightToFont();
    notifyPropertyChanged(QStringLiteral("Font"));
    Refresh();
}

void McListBox::setForeColor(uint c) { assign(m_p.foreColor, OleColour(c), "ForeColor", Effect::Draw); }
void McListBox::setBackColor(uint c) { assign(m_p.backColor, OleColour(c), "BackColor", Effect::Draw); }
void McListBox::setSelColor(uint c) { assign(m_p.selColor, OleColour(c), "SelColor", Effect::Draw); }
void McListBox::setSelForeColor(uint c) { assign(m_p.selForeColor, OleColour(c), "SelForeColor", Effect::Draw); }
void McListBox::setStrechIcon(bool on) { assign(m_p.strechIcon, on, "StrechIcon", Effect::Draw); }

void McListBox::setAppearance(short appearance)
{
    assign(m_p.appearance, std::int16_t(appearance), "Appearance", Effect::None);
    layoutChildren();
    DrawList();
}

void McListBox::setBorderStyle(int style)
{
    assign(m_p.borderStyle, std::int32_t(style), "BorderStyle", Effect::None);
    layoutChildren();
    DrawList();
}

void McListBox::setListIndex(int index)
{
    if (index < 0 || index > m_items.count() - 1)
        return;
    m_sel.listIndex = index;
    ensureVisible(index);
    m_sel.selectOnly(index);
    notifyPropertyChanged(QStringLiteral("ListIndex"));
    DrawList();
    emit SelChange();
}

void McListBox::setFullRowSelect(bool on) { assign(m_p.fullRowSelect, on, "FullRowSelect", Effect::Draw); }

void McListBox::setMultiSelect(bool on)
{
    if (on == m_p.multiSelect)
        return;
    m_p.multiSelect = on;
    m_sel.selection.clear();
    if (m_items.valid(m_sel.listIndex))
        m_sel.selectOnly(m_sel.listIndex);
    notifyPropertyChanged(QStringLiteral("MultiSelect"));
    DrawList();
}

void McListBox::setFocusRectangle(bool on) { assign(m_p.focusRectangle, on, "FocusRectangle", Effect::Draw); }
void McListBox::setShowIcon(bool on) { assign(m_p.showIcon, on, "ShowIcon", Effect::Draw); }

void McListBox::setSortOrder(int order)
{
    if (order == m_p.sortOrder)
        return;
    m_p.sortOrder = order;
    notifyPropertyChanged(QStringLiteral("SortOrder"));
    if (listMode() == ListMode::HostItems)
        m_items.sort(order);
    DrawList();
}

void McListBox::setIconFocus(bool on) { assign(m_p.iconFocus, on, "IconFocus", Effect::Draw); }
void McListBox::setTextAlignment(int a) { assign(m_p.textAlignment, std::int32_t(a), "TextAlignment", Effect::Draw); }
void McListBox::setGridLines(bool on) { assign(m_p.gridLines, on, "GridLines", Effect::Draw); }
void McListBox::setGridColor(uint c) { assign(m_p.gridColor, OleColour(c), "GridColor", Effect::Draw); }

void McListBox::setRowHeight(int height)
{
    m_p.rowHeight = std::clamp(height, MinRowHeight, MaxRowHeight);
    raiseRowHeightToFont();
    notifyPropertyChanged(QStringLiteral("RowHeight"));
    Refresh();
}

void McListBox::setBackGradient(int s) { assign(m_p.backGradient, std::int32_t(s), "BackGradient", Effect::Draw); }
void McListBox::setSelGradient(int s) { assign(m_p.selGradient, std::int32_t(s), "SelGradient", Effect::Draw); }
void McListBox::setBackGradientCol(uint c) { assign(m_p.backGradientCol, OleColour(c), "BackGradientCol", Effect::Draw); }
void McListBox::setSelGradientCol(uint c) { assign(m_p.selGradientCol, OleColour(c), "SelGradientCol", Effect::Draw); }
void McListBox::setSelectionStyle(int s) { assign(m_p.selectionStyle, std::int32_t(s), "SelectionStyle", Effect::Draw); }

void McListBox::setFlatScrollBar(bool on)
{
    if (on == m_p.flatScrollBar)
        return;
    m_p.flatScrollBar = on;
    applyBarKind();
    notifyPropertyChanged(QStringLiteral("FlatScrollBar"));
    Refresh();
}

void McListBox::applyBarKind()
{
    // Flat bars: plain face-coloured troughs and handles without bevels.
    const QString flat = m_p.flatScrollBar ? QStringLiteral("QScrollBar { background: palette(button); border: none; }"
                                                            "QScrollBar::handle { background: palette(mid); border: none; }")
                                           : QString();
    m_vbar->setStyleSheet(flat);
    m_hbar->setStyleSheet(flat);
}

void McListBox::setAutoHideScrollBars(bool on) { assign(m_p.autoHideScrollBars, on, "AutoHideScrollBars", Effect::Refresh); }

void McListBox::setIconExtractSize(int size)
{
    if (size == m_p.iconExtractSize)
        return;
    m_p.iconExtractSize = size;
    notifyPropertyChanged(QStringLiteral("IconExtractSize"));
    m_icons.clear();
    Refresh();
}

void McListBox::setFilter(const QString& filter)
{
    const bool changed = filter != m_p.filter;
    m_p.filter = filter;
    if (changed) {
        FillList();
        Refresh();
    }
    notifyPropertyChanged(QStringLiteral("Filter"));
}

void McListBox::setAutoRefresh(bool on)
{
    m_p.autoRefresh = on;
    notifyPropertyChanged(QStringLiteral("AutoRefresh"));
    if (on) {
        m_refreshTimer.stop();
        m_refreshCountdown = 0;
        Refresh();
    }
}

void McListBox::setShowSystemFiles(bool on) { assign(m_p.showSystemFiles, on, "ShowSystemFiles", Effect::Fill); }
void McListBox::setShowHiddenFiles(bool on) { assign(m_p.showHiddenFiles, on, "ShowHiddenFiles", Effect::Fill); }

void McListBox::raiseRowHeightToFont()
{
    m_p.rowHeight = std::clamp(std::max(m_p.rowHeight, letterHeight(m_p.font)), MinRowHeight, MaxRowHeight);
}

// --- items -------------------------------------------------------------------

QString McListBox::Text() const
{
    if (!m_items.valid(m_sel.listIndex))
        return QString();
    return itemText(m_items.record(m_sel.listIndex));
}

std::string McListBox::TextPath() const { return encodePath(Text()); }

int McListBox::ListIcon(int index) const
{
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
    if (index < 0 || index >= SelCount())
        outOfRange();
    return m_sel.selection[static_cast<std::size_t>(index)];
}

void McListBox::ClearSelection()
{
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
    if (fillsItself(listMode()))
        return;
    m_items.insert(index == -1 ? m_items.count() : index, joinItem(text, icon, bold));
    if (m_p.autoRefresh) {
        // A burst of additions is drawn once, a few ticks after the last one.
        m_refreshCountdown = 0;
        m_refreshTimer.start(RefreshTickMs, Qt::PreciseTimer, this);
    }
}

void McListBox::Remove(int index)
{
    if (fillsItself(listMode()))
        return;
    const int at = index == -1 ? m_sel.listIndex : index;
    if (!m_items.valid(at))
        outOfRange();
    m_items.remove(at);
    m_items.sort(m_p.sortOrder);
    Refresh();
}

void McListBox::Clear()
{
    if (fillsItself(listMode()))
        return;
    m_items.clear();
    m_sel.selection.clear();
    if (!m_image.isNull())
        m_image.fill(host::toQColor(m_p.backColor));
    Refresh();
}

void McListBox::Refresh()
{
    ++m_refreshCount;
    m_visibleRows = visibleRowsFor(clientRect().height(), m_p.rowHeight);
    setUpVerticalBar();
    if (listMode() == ListMode::HostItems)
        m_items.sort(m_p.sortOrder);
    DrawList();
}

void McListBox::CheckItem(QString& text, int& shift, int top)
{
    QImage* target = top == -1 ? nullptr : &m_image;
    checkItemLevels(target, text, pathLevels(text, m_drives), shift, top, m_p.rowHeight);
    if (target)
        update();
}

// --- file-system modes -------------------------------------------------------

WalkSettings McListBox::walkSettings() const
{
    WalkSettings w;
    w.showHidden = m_p.showHiddenFiles;
    w.showSystem = m_p.showSystemFiles;
    return w;
}

void McListBox::FillList()
{
    m_sel.selection.clear();
    m_icons.clear();
    m_top = 0;
    m_hPos = 0;
    fillItems(m_items, listMode(), m_p.path, m_p.filter, walkSettings());
    m_mountPoints = mountPoints();
    if (showsDrives(listMode())) {
        m_drives.clear();
        for (int i = 0; i < m_items.count(); ++i)
            m_drives << itemText(m_items.record(i));
    }
}

void McListBox::ExpandToggle()
{
    if (!isTree(listMode()))
        return;
    expandToggle(m_items, m_sel.listIndex, listMode(), m_p.filter, walkSettings());
    m_mountPoints = mountPoints();
}

QImage McListBox::rowPicture(int index, const QString& text, int icon)
{
    const int size = m_p.iconExtractSize;
    switch (listMode()) {
    case ListMode::HostItems:
        if (icon == -1 || !m_imageList)
            return QImage();
        try {
            return m_imageList->ListImages(icon);
        } catch (const std::exception&) {
            return QImage();
        }
    case ListMode::Drives: return m_icons.get(text, EntryKind::Drive, size);
    case ListMode::Folders:
    case ListMode::Files: {
        const QString path = m_p.path + text;
        return m_icons.get(path, entryKindOf(path, false, m_mountPoints), size);
    }
    case ListMode::FolderTree:
    case ListMode::FileTree: return m_icons.get(text, entryKindOf(text, m_items.depth(index) == 0, m_mountPoints), size);
    default: return QImage();
    }
}

// --- drawing -----------------------------------------------------------------

DrawSettings McListBox::drawSettings() const
{
    DrawSettings s;
    s.mode = listMode();
    s.rowHeight = m_p.rowHeight;
    s.visibleRows = m_visibleRows;
    s.top = m_top;
    s.hScroll = m_hPos;
    s.focused = m_focused;
    s.font = m_p.font;
    s.picture = m_p.picture;
    s.foreColor = m_p.foreColor;
    s.backColor = m_p.backColor;
    s.selColor = m_p.selColor;
    s.selForeColor = m_p.selForeColor;
    s.strechIcon = m_p.strechIcon;
    s.fullRowSelect = m_p.fullRowSelect;
    s.focusRectangle = m_p.focusRectangle;
    s.showIcon = m_p.showIcon;
    s.iconFocus = m_p.iconFocus;
    s.textAlignment = m_p.textAlignment;
    s.gridLines = m_p.gridLines;
    s.gridColor = m_p.gridColor;
    s.backGradient = m_p.backGradient;
    s.selGradient = m_p.selGradient;
    s.backGradientCol = m_p.backGradientCol;
    s.selGradientCol = m_p.selGradientCol;
    s.selectionStyle = m_p.selectionStyle;
    return s;
}

void McListBox::DrawList()
{
    if (m_drawing)
        return;
    m_drawing = true;
    ++m_drawCount;
    const QSize client = clientRect().size();
    if (m_image.size() != client)
        m_image = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_sel.clamp(m_items.count());
    if (!userMode() && listMode() == ListMode::HostItems && m_items.isEmpty()) {
        // A designer shows one selected row with the control's type name.
        m_items.append(joinItem(Placeholder, -1, false));
        m_sel.selectOnly(0);
    }
    RowSources sources;
    sources.picture = [this](int i, const QString& text, int icon) { return rowPicture(i, text, icon); };
    sources.driveLabel = [](const QString& drive) { return driveLabel(drive); };
    const DrawResult r = drawList(m_image, m_items, m_sel, drawSettings(), sources);
    m_drawing = false;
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
        m_top = 0;
        m_vMax = 0;
        m_vShown = !m_p.autoHideScrollBars;
        m_vEnabled = m_p.autoHideScrollBars;
    }
    m_top = std::clamp(m_top, 0, m_vMax);
    syncBars();
    if (wasShown != m_vShown)
        layoutChildren();
}

void McListBox::setUpHorizontalBar(int textExtent)
{
    const bool wasShown = m_hShown;
    const int W = clientRect().width();
    const int extent = textExtent + m_hPos;
    const int max = horizontalMaximum(extent, W);
    if (max < 0) {
        m_hPos = 0;
        m_hMax = 0;
        m_hShown = !m_p.autoHideScrollBars;
        m_hEnabled = m_p.autoHideScrollBars;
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
        m_visibleRows = visibleRowsFor(clientRect().height(), m_p.rowHeight);
        setUpVerticalBar();
        DrawList();
        --m_relayouts;
    }
}

void McListBox::syncBars()
{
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
    int w = LineBorder;
    if (m_p.borderStyle & ClientEdge)
        w += 2;
    else if (m_p.borderStyle & WindowEdge)
        w += 2;
    if (m_p.borderStyle & StaticEdge)
        w += 1;
    return w;
}

QRect McListBox::clientRect() const
{
    const int f = frameWidth();
    QRect r = rect().adjusted(f, f, -f, -f);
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
    m_vbar->setGeometry(inner.right() - vw + 1, inner.top(), vw, inner.height() - (m_hShown ? hh : 0));
    m_hbar->setGeometry(inner.left(), inner.bottom() - hh + 1, inner.width() - (m_vShown ? vw : 0), hh);
    m_vbar->setVisible(m_vShown);
    m_hbar->setVisible(m_hShown);
    update();
}

double McListBox::rowPitch() const { return rowPitchFor(clientRect().height(), m_visibleRows); }

void McListBox::setTop(int top)
{
    top = std::clamp(top, 0, m_vMax);
    if (top == m_top)
        return;
    m_top = top;
    syncBars();
}

void McListBox::ensureVisible(int index)
{
    if (!m_vShown || !m_vEnabled)
        return;
    const int fullRows = clientRect().height() / std::max(1, m_p.rowHeight);
    setTop(ensureVisibleTop(m_top, index, fullRows, m_visibleRows, m_vMax));
}

void McListBox::scrollVertical(int code, int track)
{
    BarState bar{m_vShown, 0, m_vMax, VerticalPage, m_top, VerticalLineStep};
    const int before = m_top;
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
    // The single-line border.
    p.setPen(host::toQColor(m_p.appearance != 0 ? host::SysColour::ButtonShadow : 0x000000));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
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
    if (m_p.borderStyle & ClientEdge) {
        edge(shadow, light);
        edge(dark, face);
    } else if (m_p.borderStyle & WindowEdge) {
        edge(face, dark);
        edge(light, shadow);
    }
    if (m_p.borderStyle & StaticEdge)
        edge(shadow, light);
}

void McListBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(p);
    const QRect c = clientRect();
    p.drawImage(c.topLeft(), m_image);
    if (m_vShown && m_hShown) {
        const QRect corner(c.right() + 1, c.bottom() + 1, m_vbar->width(), m_hbar->height());
        p.fillRect(corner, host::systemColour(15));
    }
}

void McListBox::resizeEvent(QResizeEvent* event)
{
    HostedControl::resizeEvent(event);
    layoutChildren();
    Refresh();
}

void McListBox::changeEvent(QEvent* event)
{
    HostedControl::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        DrawList();
}

} // namespace appcontrols
