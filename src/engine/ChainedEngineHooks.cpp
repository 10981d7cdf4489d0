/*
 * Installs itself for its lifetime and reinstalls the previous hooks when destroyed.
 */
#include "ChainedEngineHooks.h"

ChainedEngineHooks::ChainedEngineHooks()
    : m_previous(install(this))
{ }

ChainedEngineHooks::~ChainedEngineHooks()
{
    install(m_previous);
}
