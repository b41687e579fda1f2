#pragma once
#include "app/controls/Export.h"
#include "app/controls/listbox/DriveLabels.h"
#include "app/controls/listbox/FileSystemModes.h"
#include "app/controls/listbox/ItemIcons.h"
#include "app/controls/listbox/ListDrawing.h"
#include "app/controls/listbox/ItemTip.h"
#include "app/controls/listbox/ListItems.h"
#include "app/controls/listbox/McImageList.h"
#include "app/controls/listbox/ListScrolling.h"
#include "app/controls/listbox/ListSelection.h"
#include "app/controls/listbox/TreeReader.h"
#include "host/HostedControl.h"
#include "host/PropertyTable.h"
#include "host/SystemColours.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <string>

class QScrollBar;

namespace appcontrols {

// McListBox: an owner-drawn, single-column list whose rows carry a text, an
// optional picture and a bold flag, with single or multiple selection, its
// own scroll bars and an item tip for cut-off rows. Mode 0 is a plain list
// filled by the host; Modes 1 to 5 fill it from the file system (drives, the
// folders or files of Path, a drive-folder tree, the same with files) and in
// the tree modes a double click opens or closes an entry. In Modes 4 and 5
// Text is the full path of the current row. Folders opened in the tree are
// read off the windows' thread (TreeReader): the row says it is being read,
// or that its file system does not answer, until its entries come.
//
// The model (ListItems, SelectionState), the drawing (drawList), the scroll
// arithmetic and the file-system modes are plain code beside this class; the
// widget holds the state, hit-tests and raises the events.
class APPCONTROLS_EXPORT McListBox : public host::HostedControl {
    Q_OBJECT
    Q_CLASSINFO("enum:Mode", "appcontrols::listbox::ListMode")
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString Path READ Path WRITE setPath)
    Q_PROPERTY(int ListCount READ ListCount)
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint SelColor READ SelColor WRITE setSelColor)
    Q_PROPERTY(uint SelForeColor READ SelForeColor WRITE setSelForeColor)
    Q_PROPERTY(bool StrechIcon READ StrechIcon WRITE setStrechIcon)
    Q_PROPERTY(short Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(bool FullRowSelect READ FullRowSelect WRITE setFullRowSelect)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE setMultiSelect)
    Q_PROPERTY(int SelCount READ SelCount)
    Q_PROPERTY(bool FocusRectangle READ FocusRectangle WRITE setFocusRectangle)
    Q_PROPERTY(bool ShowIcon READ ShowIcon WRITE setShowIcon)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder)
    Q_PROPERTY(bool IconFocus READ IconFocus WRITE setIconFocus)
    Q_PROPERTY(int TextAlignment READ TextAlignment WRITE setTextAlignment)
    Q_PROPERTY(bool GridLines READ GridLines WRITE setGridLines)
    Q_PROPERTY(uint GridColor READ GridColor WRITE setGridColor)
    Q_PROPERTY(int RowHeight READ RowHeight WRITE setRowHeight)
    Q_PROPERTY(int BackGradient READ BackGradient WRITE setBackGradient)
    Q_PROPERTY(int SelGradient READ SelGradient WRITE setSelGradient)
    Q_PROPERTY(uint BackGradientCol READ BackGradientCol WRITE setBackGradientCol)
    Q_PROPERTY(uint SelGradientCol READ SelGradientCol WRITE setSelGradientCol)
    Q_PROPERTY(int SelectionStyle READ SelectionStyle WRITE setSelectionStyle)
    Q_PROPERTY(bool FlatScrollBar READ FlatScrollBar WRITE setFlatScrollBar)
    Q_PROPERTY(bool AutoHideScrollBars READ AutoHideScrollBars WRITE setAutoHideScrollBars)
    Q_PROPERTY(int IconExtractSize READ IconExtractSize WRITE setIconExtractSize)
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter)
    Q_PROPERTY(bool AutoRefresh READ AutoRefresh WRITE setAutoRefresh)
    Q_PROPERTY(bool ShowSystemFiles READ ShowSystemFiles WRITE setShowSystemFiles)
    Q_PROPERTY(bool ShowHiddenFiles READ ShowHiddenFiles WRITE setShowHiddenFiles)

public:
    // A press that comes from a navigation key carries this button code and the target index in X.
    static constexpr short KeyboardButton = 999;
    // Timer ticks after the last AddItem before the delayed refresh runs.
    static constexpr int RefreshTicks = 5;
    static constexpr int RefreshTickMs = 1;
    // A single-selection drag held beyond an edge walks one row per step.
    static constexpr int DragStepMs = 15;
    // Type-ahead: letters typed closer together than this (ms) make one name.
    static constexpr int TypeAheadPauseMs = 1000;
    // The tip row when no tip is shown.
    static constexpr int NoTipRow = -100;
    // Row heights below one pixel would leave no row; above this, no screen holds one.
    static constexpr int MinRowHeight = 1;
    static constexpr int MaxRowHeight = 4096;
    // Defaults of a new control and of entries missing from the bag (but Path).
    static constexpr host::OleColour DefaultBackColor = 0x00FFFFFF;
    static constexpr host::OleColour DefaultSelColor = 0x00FF8C1A;
    static constexpr host::OleColour DefaultSelForeColor = 0x00FFFFFF;
    static constexpr host::OleColour DefaultBackGradientCol = 0x00C0C0C0;
    static constexpr host::OleColour DefaultSelGradientCol = 0x00FFFFFF;
    static constexpr std::int16_t DefaultAppearance = 1;      // three-dimensional
    static constexpr std::int32_t DefaultBorderStyle = 0x200; // the sunken client edge
    static constexpr std::int32_t DefaultRowHeight = 22;
    static constexpr std::int32_t DefaultSelectionStyle = 1; // tinted
    static constexpr const char* DefaultFilter = "*.*";

    explicit McListBox(QWidget* parent = nullptr);
    ~McListBox() override;

    void initProperties() override;
    void readProperties(const host::PropertyBag& bag) override;
    void writeProperties(host::PropertyBag& bag) const override;

    // --- properties ---
    int Mode() const { return m_mode; }
    QString Path() const { return m_path; }
    int ListCount() const { return m_items.count(); }
    QImage Picture() const { return m_picture; }
    QFont Font() const { return m_font; }
    uint ForeColor() const { return m_foreColor; }
    uint BackColor() const { return m_backColor; }
    uint SelColor() const { return m_selColor; }
    uint SelForeColor() const { return m_selForeColor; }
    bool StrechIcon() const { return m_strechIcon; }
    short Appearance() const { return m_appearance; }
    int BorderStyle() const { return m_borderStyle; }
    // -1 while the list is empty.
    int ListIndex() const { return m_items.isEmpty() ? -1 : m_sel.listIndex; }
    QString Text() const;
    bool FullRowSelect() const { return m_fullRowSelect; }
    bool MultiSelect() const { return m_multiSelect; }
    int SelCount() const { return static_cast<int>(m_sel.selection.size()); }
    bool FocusRectangle() const { return m_focusRectangle; }
    bool ShowIcon() const { return m_showIcon; }
    int SortOrder() const { return m_sortOrder; }
    bool IconFocus() const { return m_iconFocus; }
    int TextAlignment() const { return m_textAlignment; }
    bool GridLines() const { return m_gridLines; }
    uint GridColor() const { return m_gridColor; }
    int RowHeight() const { return m_rowHeight; }
    int BackGradient() const { return m_backGradient; }
    int SelGradient() const { return m_selGradient; }
    uint BackGradientCol() const { return m_backGradientCol; }
    uint SelGradientCol() const { return m_selGradientCol; }
    int SelectionStyle() const { return m_selectionStyle; }
    bool FlatScrollBar() const { return m_flatScrollBar; }
    bool AutoHideScrollBars() const { return m_autoHideScrollBars; }
    int IconExtractSize() const { return m_iconExtractSize; }
    QString Filter() const { return m_filter; }
    bool AutoRefresh() const { return m_autoRefresh; }
    bool ShowSystemFiles() const { return m_showSystemFiles; }
    bool ShowHiddenFiles() const { return m_showHiddenFiles; }

    void setMode(int mode);
    void setMode(listbox::ListMode mode) { setMode(static_cast<int>(mode)); }
    void setPath(const QString& path);
    void setPicture(const QImage& picture);
    void setFont(const QFont& font);
    void setForeColor(uint colour);
    void setBackColor(uint colour);
    void setSelColor(uint colour);
    void setSelForeColor(uint colour);
    void setStrechIcon(bool on);
    void setAppearance(short appearance);
    void setBorderStyle(int style);
    // Out of range: nothing happens.
    void setListIndex(int index);
    void setFullRowSelect(bool on);
    void setMultiSelect(bool on);
    void setFocusRectangle(bool on);
    void setShowIcon(bool on);
    void setSortOrder(int order);
    void setIconFocus(bool on);
    void setTextAlignment(int alignment);
    void setGridLines(bool on);
    void setGridColor(uint colour);
    // Clamped to 1 .. 4096 and raised to the height of "A" in the font.
    void setRowHeight(int height);
    void setBackGradient(int style);
    void setSelGradient(int style);
    void setBackGradientCol(uint colour);
    void setSelGradientCol(uint colour);
    void setSelectionStyle(int style);
    void setFlatScrollBar(bool on);
    void setAutoHideScrollBars(bool on);
    void setIconExtractSize(int size);
    void setFilter(const QString& filter);
    void setAutoRefresh(bool on);
    void setShowSystemFiles(bool on);
    void setShowHiddenFiles(bool on);

    // Indexed properties; an index outside the list throws std::out_of_range
    // (List read with one gives an empty text).
    int ListIcon(int index) const;
    void setListIcon(int index, int icon);
    bool ListBold(int index) const;
    void setListBold(int index, bool bold);
    QString List(int index) const;
    void setList(int index, const QString& text);
    int SelItem(int index) const;
    // Picture source of Mode 0; stored only.
    void setImageList(McImageList* images) { m_imageList = images; }
    McImageList* imageList() const { return m_imageList; }

    // --- methods ---
    void ClearSelection();
    void SelectAll();
    // Mode 0 only. Index -1 appends.
    void AddItem(const QString& text, int index = -1, int icon = -1, bool bold = false);
    // Mode 0 only. Index -1 removes the current item; outside the list throws std::out_of_range.
    void Remove(int index = -1);
    void Clear();
    void Refresh();
    // The tree step: text cut to its last component, shift moved right by
    // RowHeight per level below its drive; draws the tree lines at `top`
    // unless it is -1.
    void CheckItem(QString& text, int& shift, int top);
    static int GetMax(const QStringList& array) { return static_cast<int>(array.size()) - 1; }

    // The exact bytes of the current row's path in the file-system modes
    // (names that are not UTF-8 survive the trip through Text).
    std::string TextPath() const;

    // What an opened folder's row says after its name while its entries
    // have not come: "reading…", "not answering"; empty otherwise.
    QString rowStatus(int index) const;
    // Whether any opened folder is still being read.
    bool readingFolders() const { return m_reader->busy(); }
    // A drive row's label ("Local Disc"), empty while it is being read.
    QString driveRowLabel(const QString& drive) const { return m_labels->label(drive); }

    // --- for the host and tests ---
    const QImage& image() const { return m_image; }
    // The client area (inside the border, without the scroll bars), in widget coordinates.
    QRect clientRect() const;
    int topRow() const { return m_top; }
    int horizontalPosition() const { return m_hPos; }
    int visibleRows() const { return m_visibleRows; }
    double rowPitch() const;
    int refreshCount() const { return m_refreshCount; }
    int drawCount() const { return m_drawCount; }
    int refreshTicks() const { return m_ticksAtLastRefresh; }
    QScrollBar* verticalBar() const { return m_vbar; }
    QScrollBar* horizontalBar() const { return m_hbar; }
    bool verticalBarShown() const { return m_vShown; }
    bool horizontalBarShown() const { return m_hShown; }
    const listbox::ItemTip* itemTip() const { return m_tip; }
    int tipRow() const { return m_tipRow; }
    listbox::IconCache& iconCache() { return m_icons; }
    const listbox::ListItems& items() const { return m_items; }
    listbox::TreeReader& treeReader() { return *m_reader; }
    // Scroll codes as the bars' messages give them (see listbox::ScrollCode).
    void scrollVertical(int code, int track = 0);
    void scrollHorizontal(int code, int track = 0);
    void DrawList();

signals:
    void MouseEnter();
    void MouseLeave();
    void Click();
    void SelChange();
    void DbClick();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    // Rows came in (at these indexes as they now stand, ascending), or
    // `count` rows from `first` on went; the rows after them moved.
    void rowsInserted(const QList<int>& rows);
    void rowsRemoved(int first, int count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The design-time properties in bag order; an equal value changes nothing.
    struct Properties; // the property rows, in bag order
    static const Properties& properties();
    // What a change does, as the property table names it.
    void relayout();
    void resort();
    void restartSelection();
    void restyleBars();
    void reloadIcons();
    void refill();
    void storeFont(const QFont& font);

    void FillList();
    void ExpandToggle();
    // The rows of an opened folder came: what is kept by index follows its row.
    void rowsArrived(const QList<int>& rows);
    QImage rowPicture(int index, const QString& text, int icon);
    listbox::ListMode listMode() const { return static_cast<listbox::ListMode>(m_mode); }
    listbox::DrawSettings drawSettings() const;
    listbox::WalkSettings walkSettings() const;
    void raiseRowHeightToFont();

    // The tree's own keys (Right, Left, + and -, Return on a folder); true
    // when the key was one of them.
    bool treeKey(const QKeyEvent& event);
    // In a tree: whether the row has its entries listed below it, whether it
    // is a drive or a folder, and the row of the folder above it (-1 for a drive).
    bool isOpen(int index) const;
    bool isFolderRow(int index) const;
    int parentRow(int index) const;
    // Opens or closes the current row, as a double click does.
    void toggleCurrent();

    // The press path shared by the mouse and the navigation keys.
    void press(short button, short shift, float x, float y, Qt::KeyboardModifiers keys);
    void pointerMove(short button, short shift, float x, float y, Qt::MouseButtons held, Qt::KeyboardModifiers keys);
    // One step of a single-selection drag; false when the drag ends here.
    bool dragStep(float y);
    // Moves to the row whose name starts with what was typed; false when the
    // key typed no letter.
    bool typeAhead(const QKeyEvent& event);
    // A row's name as the user reads it: a drive row's label, the last part
    // of a tree path.
    QString typeAheadName(int index) const;
    void ensureVisible(int index);
    void setTop(int top);
    void updateItemTip(int row);
    void hideTip();

    void layoutChildren();
    void applyBarKind();
    void setUpVerticalBar();
    void setUpHorizontalBar(int textExtent);
    void syncBars();
    int frameWidth() const;
    void drawFrame(QPainter& p) const;
    QPointF toClient(const QPointF& widgetPos) const;

    // Properties.
    QImage m_picture;
    QFont m_font; // the host's ambient font unless set
    host::OleColour m_backColor = DefaultBackColor;
    host::OleColour m_foreColor = host::SysColour::ButtonText;
    host::OleColour m_selColor = DefaultSelColor;
    host::OleColour m_selForeColor = DefaultSelForeColor;
    bool m_strechIcon = false;
    std::int16_t m_appearance = DefaultAppearance;
    std::int32_t m_borderStyle = DefaultBorderStyle;
    bool m_fullRowSelect = false;
    std::int32_t m_sortOrder = 0;
    bool m_iconFocus = true;
    std::int32_t m_textAlignment = 0;
    std::int32_t m_rowHeight = DefaultRowHeight;
    bool m_gridLines = false;
    host::OleColour m_gridColor = host::SysColour::ButtonFace;
    std::int32_t m_backGradient = 0;
    std::int32_t m_selGradient = 0;
    host::OleColour m_backGradientCol = DefaultBackGradientCol;
    host::OleColour m_selGradientCol = DefaultSelGradientCol;
    bool m_multiSelect = false;
    bool m_focusRectangle = false;
    bool m_showIcon = false;
    std::int32_t m_selectionStyle = DefaultSelectionStyle;
    bool m_flatScrollBar = false;
    bool m_autoHideScrollBars = false;
    std::int32_t m_mode = 0;
    QString m_path;
    std::int32_t m_iconExtractSize = 0;
    QString m_filter = QString::fromLatin1(DefaultFilter);
    bool m_autoRefresh = true;
    bool m_showSystemFiles = false;
    bool m_showHiddenFiles = false;

    listbox::ListItems m_items;
    listbox::SelectionState m_sel;
    listbox::IconCache m_icons;
    QStringList m_drives;
    QSet<QString> m_mountPoints; // read with the rows: drawing never asks a mount point's file system
    listbox::TreeReader* m_reader = nullptr;
    listbox::DriveLabels* m_labels = nullptr;
    QPointer<McImageList> m_imageList;

    QImage m_image;
    int m_visibleRows = 1;
    int m_top = 0;
    int m_hPos = 0;
    int m_vMax = 0;
    int m_hMax = 0;
    bool m_vShown = true;
    bool m_vEnabled = false;
    bool m_hShown = true;
    bool m_hEnabled = false;
    bool m_syncing = false;
    static constexpr int MaxRelayouts = 2;
    int m_relayouts = 0;
    bool m_drawing = false;
    QScrollBar* m_vbar = nullptr;
    QScrollBar* m_hbar = nullptr;

    bool m_focused = false;
    bool m_mouseInside = false;
    bool m_insideVertically = true;
    QBasicTimer m_refreshTimer;
    int m_refreshCountdown = 0;
    int m_refreshCount = 0;
    int m_drawCount = 0;
    int m_ticksAtLastRefresh = 0;
    QString m_typed;
    QElapsedTimer m_typedAt;
    QBasicTimer m_dragTimer;
    float m_dragY = 0;
    bool m_pressed = false;

    listbox::ItemTip* m_tip = nullptr;
    int m_tipRow = NoTipRow;
};

} // namespace appcontrols
