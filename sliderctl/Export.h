#pragma once
#include <QtCore/qglobal.h>

#if defined(TESSIVANE_SLIDERCTL_BUILD)
#define SLIDERCTL_EXPORT Q_DECL_EXPORT
#else
#define SLIDERCTL_EXPORT Q_DECL_IMPORT
#endif
