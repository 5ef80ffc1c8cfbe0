#pragma once

#include "plugin/DesignBatch.h"

#include <string>
#include <vector>

namespace kestrin::test
{
// The design kernels this processor can run: the baseline, and the wider one where it exists.
struct Kernel
{
    std::string name;
    designkernel::Function design;
};

inline std::vector<Kernel> KernelsOfThisProcessor()
{
    std::vector<Kernel> kernels{ { "SSE2", designkernel::DesignWithSse2 } };
    if (designkernel::HasAvx2())
        kernels.push_back ({ "AVX2", designkernel::DesignWithAvx2 });
    return kernels;
}
} // namespace kestrin::test
