// One host scan of the plug-in in this (fresh) process: load the library, create an
// instance, read what a scanner lists, close it and unload the library. Prints the time
// it took and the resident memory at each step, for host_bench to read:
//
//   <scan µs> <resident KB before loading> <after loading> <after creating the instance>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/host/vst_host.h"

namespace {

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;  // 4 KB pages
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s plugin.so\n", argv[0]);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    long afterLoad = 0, afterInstance = 0;
    const long beforeLoad = residentKilobytes();
    const auto start = Clock::now();
    {
        PluginLibrary library(argv[1]);
        afterLoad = residentKilobytes();
        if (!library.loaded()) return 1;
        PluginInstance plugin(library);
        if (!plugin.valid()) return 1;
        afterInstance = residentKilobytes();
        plugin.effectName();
        plugin.vendorString();
        plugin.productString();
        plugin.dispatch(effGetVendorVersion);
        plugin.dispatch(effGetPlugCategory);
        for (VstInt32 i = 0; i < plugin.effect()->numParams; ++i) plugin.parameterName(i);
        for (VstInt32 p = 0; p < plugin.effect()->numPrograms; ++p) plugin.programNameIndexed(p);
        plugin.close();
    }
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    std::printf("%.1f %ld %ld %ld\n", micros, beforeLoad, afterLoad, afterInstance);
    return 0;
}
