#include "ControlCollection.h"

#include "ControlInterface.h"

#include "facetkit/Register.h"
#include "labelctl/Register.h"
#include "sliderctl/Register.h"

namespace designer {

ControlCollection::ControlCollection(QObject* parent) : QObject(parent)
{
    // The libraries' classes, property pages and accessibility, as a host
    // that places them registers them.
    facetkit::registerClasses();
    labelctl::registerClasses();
    sliderctl::registerClasses();
    for (ControlDescription& control : libraryControls())
        m_controls << new ControlInterface(std::move(control), this);
}

} // namespace designer
