// Start-up: from process start to the main window shown (offscreen), and the peak memory of
// that process. Each iteration starts this executable anew with --startup-child, which does what
// zerb20 does and ends as soon as the main window is on screen.
#include "app/AppStartup.h"
#include "app/CZERB20Dlg.h"
#include "platform/ui/Application.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_self;

int RunStartupChild(int argc, char** argv) {
    QApplication application(argc, argv);
    ConfigureApplication();
    CZERB20Dlg dialog;
    ui::setMainWindow(&dialog);
    ui::setModalHook([](ui::Dialog& shown) { shown.EndDialog(ui::IDCANCEL); });
    dialog.DoModal();
    ui::setMainWindow(nullptr);
    return 0;
}

void BM_StartupToMainWindow(benchmark::State& state) {
    long peakKiB = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(g_self.c_str(), g_self.c_str(), "--startup-child", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the start-up child failed");
            break;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0)
        return RunStartupChild(argc, argv);
    g_self = "/proc/self/exe";
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length > 0)
        g_self.assign(path, static_cast<std::size_t>(length));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
