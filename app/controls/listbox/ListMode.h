#pragma once
#include "app/controls/Export.h"

#include <QObject>

namespace appcontrols::listbox {
Q_NAMESPACE_EXPORT(APPCONTROLS_EXPORT)

// What fills the list: the host's AddItem, or the file system. The control's
// Mode keeps these codes as a number (a bag may hold one that is none of
// them: such a list stays empty).
enum class ListMode : int { HostItems = 0, Drives = 1, Folders = 2, Files = 3, FolderTree = 4, FileTree = 5 };
Q_ENUM_NS(ListMode)

// The modes that fill from the file system, and the two that are trees.
constexpr bool fillsItself(ListMode mode) { return mode != ListMode::HostItems; }
constexpr bool isTree(ListMode mode) { return mode == ListMode::FolderTree || mode == ListMode::FileTree; }
// The modes whose top-level rows are drives.
constexpr bool showsDrives(ListMode mode) { return mode == ListMode::Drives || isTree(mode); }

} // namespace appcontrols::listbox
