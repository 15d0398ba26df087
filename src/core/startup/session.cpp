/*
 * Gives callers the set line, or an inline one made on first need and kept.
 */
#include "core/startup/session.h"

#include "core/link/inlineline.h"

Line &Session::lineRef()
{
    if (line)
        return *line;
    if (!m_inline)
        m_inline = std::make_shared<InlineLine>([this] { return LineAccess{port, channel}; });
    m_inline->follow();
    return *m_inline;
}
