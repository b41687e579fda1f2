#pragma once
#include <QtCore/qglobal.h>

#if defined(LABELCTL_BUILD)
#define LABELCTL_EXPORT Q_DECL_EXPORT
#else
#define LABELCTL_EXPORT Q_DECL_IMPORT
#endif
