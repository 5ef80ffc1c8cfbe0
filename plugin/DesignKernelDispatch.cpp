// Chooses the design kernel once, from what the processor running the plug-in has: the
// bundle is built for baseline x86-64 and takes the wider path only where it exists.
#include "plugin/DesignBatch.h"

bool designkernel::HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

designkernel::Function designkernel::Best()
{
    static const Function best = HasAvx2() ? DesignWithAvx2 : DesignWithSse2;
    return best;
}
