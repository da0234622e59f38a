// What a host pays for the plug-in besides its audio, measured through the built
// library's binary interface as a host sees it:
//
//   scan in a fresh process  load, create, read names, close, unload (qv_scan_probe), with
//                            the resident memory of the library and of a first instance
//   scan in a loop           the same again and again in one process
//   idle, editor closed      one effEditIdle of an instance whose editor is not open
//   idle, editor open        one effEditIdle with nothing to draw, on a private Xvfb, and
//                            the X server's own CPU time per idle (a round trip shows there)
//   automated change shown   a host's Gain1 automation step and the idle that shows it
//
// QUORVANE_BENCH_PLUGIN=path measures another build of the library (an older one, say).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tools/host/vst_host.h"
#include "x11_copy.h"

extern char** environ;

namespace {

std::string pluginPath() {
    const char* chosen = std::getenv("QUORVANE_BENCH_PLUGIN");
    return chosen != nullptr && *chosen != 0 ? chosen : QUORVANE_PLUGIN_PATH;
}

struct ProbeResult {
    bool ok = false;
    double micros = 0;
    long beforeLoad = 0, afterLoad = 0, afterInstance = 0;
};

// Runs qv_scan_probe (argument vector, no shell) and reads its one line.
ProbeResult runProbe() {
    ProbeResult result;
    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string probe = QUORVANE_SCAN_PROBE_PATH, plugin = pluginPath();
    char* const argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(plugin.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) line.append(chunk, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream fields(line);
    fields >> result.micros >> result.beforeLoad >> result.afterLoad >> result.afterInstance;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !fields.fail();
    return result;
}

void BM_ScanFreshProcess(benchmark::State& state) {
    double libraryKb = 0, instanceKb = 0;
    for (auto _ : state) {
        const ProbeResult r = runProbe();
        if (!r.ok) {
            state.SkipWithError("the scan probe failed");
            return;
        }
        state.SetIterationTime(r.micros * 1e-6);
        libraryKb += static_cast<double>(r.afterLoad - r.beforeLoad);
        instanceKb += static_cast<double>(r.afterInstance - r.afterLoad);
    }
    state.counters["library_KB"] = benchmark::Counter(libraryKb, benchmark::Counter::kAvgIterations);
    state.counters["first_instance_KB"] = benchmark::Counter(instanceKb, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScanFreshProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5);

void BM_ScanInLoop(benchmark::State& state) {
    const std::string path = pluginPath();
    for (auto _ : state) {
        PluginLibrary library(path);
        PluginInstance plugin(library);
        if (!plugin.valid()) {
            state.SkipWithError("no instance");
            return;
        }
        plugin.effectName();
        plugin.vendorString();
        for (VstInt32 i = 0; i < plugin.effect()->numParams; ++i) plugin.parameterName(i);
        for (VstInt32 p = 0; p < plugin.effect()->numPrograms; ++p) plugin.programNameIndexed(p);
        plugin.close();
    }
}
BENCHMARK(BM_ScanInLoop)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_IdleEditorClosed(benchmark::State& state) {
    PluginLibrary library(pluginPath());
    PluginInstance plugin(library);
    for (auto _ : state) plugin.dispatch(effEditIdle);
}
BENCHMARK(BM_IdleEditorClosed)->Repetitions(5);

// CPU time the X server process has used so far, in seconds (clock ticks of /proc).
double serverCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return 0;
    std::istringstream fields(text.substr(afterName + 2));
    std::string skip;
    for (int field = 3; field < 14; ++field) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The plug-in's editor open in a window on a private Xvfb, settled after its first events.
struct OpenEditor {
    OpenEditor() : parent(409, 273) {
        if (!parent.ready()) return;
        setenv("DISPLAY", parent.displayName().c_str(), 1);
        library = std::make_unique<PluginLibrary>(pluginPath());
        plugin = std::make_unique<PluginInstance>(*library);
        void* window = reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent.window()));
        open = plugin->valid() && plugin->dispatch(effEditOpen, 0, 0, window) != 0;
        for (int n = 0; open && n < 20; ++n) {
            plugin->dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~OpenEditor() {
        if (open) plugin->dispatch(effEditClose);
        plugin.reset();
        library.reset();
    }
    XCopyTarget parent;
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<PluginInstance> plugin;
    bool open = false;
};

void countServerTime(benchmark::State& state, pid_t server, double startSeconds) {
    state.counters["server_us_per_call"] =
        benchmark::Counter((serverCpuSeconds(server) - startSeconds) * 1e6, benchmark::Counter::kAvgIterations);
}

void BM_IdleEditorOpen(benchmark::State& state) {
    OpenEditor editor;
    if (!editor.open) {
        state.SkipWithError(editor.parent.ready() ? "the editor did not open" : editor.parent.reason().c_str());
        return;
    }
    const double server = serverCpuSeconds(editor.parent.serverPid());
    for (auto _ : state) editor.plugin->dispatch(effEditIdle);
    countServerTime(state, editor.parent.serverPid(), server);
}
BENCHMARK(BM_IdleEditorOpen)->Repetitions(5);

// Two Gain1 values below the tint threshold, so the knob, its pointer overlay and its
// display change every step and the band's tint never does.
void BM_AutomatedGain1Shown(benchmark::State& state) {
    OpenEditor editor;
    if (!editor.open) {
        state.SkipWithError(editor.parent.ready() ? "the editor did not open" : editor.parent.reason().c_str());
        return;
    }
    const double server = serverCpuSeconds(editor.parent.serverPid());
    bool high = false;
    for (auto _ : state) {
        high = !high;
        editor.plugin->setParameter(15, high ? 0.35f : 0.3f);
        editor.plugin->dispatch(effEditIdle);
    }
    countServerTime(state, editor.parent.serverPid(), server);
}
BENCHMARK(BM_AutomatedGain1Shown)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
