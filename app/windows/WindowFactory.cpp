/*
 * Maps a window's name to a new window of the matching form class, and registers the control
 * classes of each control library compiled into the build, then the windows' own. Each library's
 * registration is built in only when its HAVE_ macro is defined.
 */
#include "app/windows/WindowFactory.h"

#include "app/windows/controls/Register.h"
#include "app/windows/frmBusy.h"
#include "app/windows/frmErrorList.h"
#include "app/windows/frmFileList.h"
#include "app/windows/frmFileSelect.h"
#include "app/windows/frmFreeSpace.h"
#include "app/windows/frmHelp.h"
#include "app/windows/frmMain.h"

#ifdef HAVE_LABELCTL
#include "labelctl/Register.h"
#endif
#ifdef HAVE_SLIDERCTL
#include "sliderctl/Register.h"
#endif
#ifdef HAVE_FACETKIT
#include "facetkit/Register.h"
#endif
#ifdef HAVE_TESSIVANE_CONTROLS
#include "app/controls/Register.h"
#endif

QWidget* createWindowWithoutStartup(const QString& name)
{
    using namespace tessivane::windows;
    // Names must match exactly, case included. Each match builds a fresh window that the caller
    // must parent or delete. A name that matches none of the seven comparisons returns nullptr.
    if (name == QLatin1String("frmMain"))
        return new frmMain();
    if (name == QLatin1String("frmBusy"))
        return new frmBusy();
    if (name == QLatin1String("frmErrorList"))
        return new frmErrorList();
    if (name == QLatin1String("frmFileList"))
        return new frmFileList();
    if (name == QLatin1String("frmHelp"))
        return new frmHelp();
    if (name == QLatin1String("frmFileSelect"))
        return new frmFileSelect();
    if (name == QLatin1String("frmFreeSpace"))
        return new frmFreeSpace();
    return nullptr;
}

void registerAllControls()
{
#ifdef HAVE_LABELCTL
    labelctl::registerClasses();
#endif
#ifdef HAVE_SLIDERCTL
    sliderctl::registerClasses();
#endif
#ifdef HAVE_FACETKIT
    facetkit::registerClasses();
#endif
#ifdef HAVE_TESSIVANE_CONTROLS
    appcontrols::registerClasses();
#endif
    // The windows' own classes are registered last, after every optional library's.
    tessivane::windows::registerClasses();
}
