/*
 * Two plain pointers, set as a pair and handed back as they are; nothing here deletes them.
 */
#include "plsql/debug_access.h"

namespace {
kxDebuger* g_engine = nullptr;
kxDebugee* g_target = nullptr;
}  // namespace

kxDebuger* Debuger()
{
    return g_engine;
}

kxDebugee* Debugee()
{
    return g_target;
}

void SetDebuggerObjects(kxDebuger* engine, kxDebugee* target)
{
    g_engine = engine;
    g_target = target;
}
