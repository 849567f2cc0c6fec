// The handle counters: one int per kind, zero before any code runs (constant-initialised, so
// static objects made before main count correctly). The program has one GUI thread.
#include "platform/HandleCount.h"

namespace {
int Live[HandleKindCount] = {};
}

int LiveHandles(THandleKind kind)
{
    return Live[kind];
}

void CountHandleMade(THandleKind kind)
{
    ++Live[kind];
}

void CountHandleFreed(THandleKind kind)
{
    --Live[kind];
}
