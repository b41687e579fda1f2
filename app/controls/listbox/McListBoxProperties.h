#pragma once
#include "app/controls/Export.h"
#include "host/PropertyBag.h"
#include "host/SystemColours.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

// The browser list's design-time properties: their defaults and the order in
// which the property bag holds them. Every read and write of the bag goes
// through visitPersisted, so the names, types and defaults live here alone.
namespace appcontrols::listbox {

using host::OleColour;

struct ListBoxProperties {
    QImage picture;
    QFont font; // the host's ambient font unless set
    OleColour backColor = 0x00FFFFFF;
    OleColour foreColor = host::SysColour::ButtonText;
    OleColour selColor = 0x00FF8C1A;
    OleColour selForeColor = 0x00FFFFFF;
    bool strechIcon = false;
    std::int16_t appearance = 1;
    std::int32_t borderStyle = 512;
    bool fullRowSelect = false;
    std::int32_t sortOrder = 0;
    bool iconFocus = true;
    std::int32_t textAlignment = 0;
    std::int32_t rowHeight = 22;
    bool gridLines = false;
    OleColour gridColor = host::SysColour::ButtonFace;
    std::int32_t backGradient = 0;
    std::int32_t selGradient = 0;
    OleColour backGradientCol = 0x00C0C0C0;
    OleColour selGradientCol = 0x00FFFFFF;
    bool multiSelect = false;
    bool focusRectangle = false;
    bool showIcon = false;
    std::int32_t selectionStyle = 1;
    bool flatScrollBar = false;
    bool autoHideScrollBars = false;
    std::int32_t mode = 0;
    QString path;
    std::int32_t iconExtractSize = 0;
    QString filter = QStringLiteral("*.*");
    bool autoRefresh = true;
    bool showSystemFiles = false;
    bool showHiddenFiles = false;
};

// Row heights below one pixel would leave no row; above this, no screen holds one.
inline constexpr std::int32_t MinRowHeight = 1;
inline constexpr std::int32_t MaxRowHeight = 4096;

// Calls v(name, field, default) for every persisted property, in bag order.
// Colours are the std::uint32_t fields.
template <typename Props, typename Visitor>
void visitPersisted(Props& p, const QFont& ambientFont, Visitor&& v)
{
    static const ListBoxProperties d;
    v("Picture", p.picture, d.picture);
    v("Font", p.font, ambientFont);
    v("BackColor", p.backColor, d.backColor);
    v("ForeColor", p.foreColor, d.foreColor);
    v("SelColor", p.selColor, d.selColor);
    v("SelForeColor", p.selForeColor, d.selForeColor);
    v("StrechIcon", p.strechIcon, d.strechIcon);
    v("Appearance", p.appearance, d.appearance);
    v("BorderStyle", p.borderStyle, d.borderStyle);
    v("FullRowSelect", p.fullRowSelect, d.fullRowSelect);
    v("SortOrder", p.sortOrder, d.sortOrder);
    v("IconFocus", p.iconFocus, d.iconFocus);
    v("TextAlignment", p.textAlignment, d.textAlignment);
    v("RowHeight", p.rowHeight, d.rowHeight);
    v("GridLines", p.gridLines, d.gridLines);
    v("GridColor", p.gridColor, d.gridColor);
    v("BackGradient", p.backGradient, d.backGradient);
    v("SelGradient", p.selGradient, d.selGradient);
    v("BackGradientCol", p.backGradientCol, d.backGradientCol);
    v("SelGradientCol", p.selGradientCol, d.selGradientCol);
    v("MultiSelect", p.multiSelect, d.multiSelect);
    v("FocusRectangle", p.focusRectangle, d.focusRectangle);
    v("ShowIcon", p.showIcon, d.showIcon);
    v("SelectionStyle", p.selectionStyle, d.selectionStyle);
    v("FlatScrollBar", p.flatScrollBar, d.flatScrollBar);
    v("AutoHideScrollBars", p.autoHideScrollBars, d.autoHideScrollBars);
    v("Mode", p.mode, d.mode);
    v("Path", p.path, d.path);
    v("IconExtractSize", p.iconExtractSize, d.iconExtractSize);
    v("Filter", p.filter, d.filter);
    v("AutoRefresh", p.autoRefresh, d.autoRefresh);
    v("ShowSystemFiles", p.showSystemFiles, d.showSystemFiles);
    v("ShowHiddenFiles", p.showHiddenFiles, d.showHiddenFiles);
}

// Reads every persisted property (a missing one gets its default); a row
// height out of range is clamped.
APPCONTROLS_EXPORT ListBoxProperties readPersisted(const host::PropertyBag& bag, const QFont& ambientFont);
// Writes the properties that differ from their defaults, in bag order.
APPCONTROLS_EXPORT void writePersisted(host::PropertyBag& bag, const ListBoxProperties& p, const QFont& ambientFont);

} // namespace appcontrols::listbox
