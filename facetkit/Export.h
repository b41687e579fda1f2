#pragma once
#include <QtCore/qglobal.h>

#if defined(FACETKIT_BUILD)
#define FACETKIT_EXPORT Q_DECL_EXPORT
#else
#define FACETKIT_EXPORT Q_DECL_IMPORT
#endif
