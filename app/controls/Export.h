/*
 * Marks the library's symbols exported when building it, imported otherwise.
 */
#pragma once
#include <QtCore/qglobal.h>

#if defined(TESSIVANE_CONTROLS_BUILD)
#define APPCONTROLS_EXPORT Q_DECL_EXPORT
#else
#define APPCONTROLS_EXPORT Q_DECL_IMPORT
#endif
