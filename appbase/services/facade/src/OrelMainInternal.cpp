// The main service of the internal interface layer.

#include "OrelMainInternal.h"

#include "TavoDocContext.h"

#include "COrelPaths.h"

OrelMainInternal::OrelMainInternal() : m_pPaths(COrelPaths::GetOrelPaths()) {}

OrelMainInternal::~OrelMainInternal()
{
    delete m_pPaths;
}

void OrelMainInternal::setIsClosing(int closing)
{
    m_closing = closing;
}

int OrelMainInternal::isClosing()
{
    return m_closing;
}

COrelPaths *OrelMainInternal::getSystemPaths()
{
    return m_pPaths;
}

void OrelMainInternal::setSystemPaths(COrelPaths *paths)
{
    m_pPaths = paths;
}

bool OrelMainInternal::doCustomErrorQAStuff(const TgString &)
{
    return false;
}

TavoGraphics *OrelMainInternal::activeGraphics()
{
    return GetActiveGraphics();
}
