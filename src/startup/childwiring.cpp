#include "startup/childwiring.h"

#include "setup/child.h"

namespace ChildWiring {

void attach(Child &window)
{
    // Transfers, position and zero.
    // (attached here)

    // Linearization, files, about and help.
    // (attached here)
    Q_UNUSED(window);
}

} // namespace ChildWiring
