#include "tests/e2e/JackSimTest.h"

#include "link/CMIDICommunicator.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiCatalog.h"
#include "tests/e2e/Watchdog.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

std::string ServerName() {
    const char* name = std::getenv("ZERB_JACK_SERVER");
    return name ? name : "(default)";
}

bool ListedAs(bool input, const std::string& wanted, std::uint32_t& id) {
    using platform::midi::MidiService;
    const std::uint32_t count = input ? MidiService::inputCount() : MidiService::outputCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::midi::DeviceCaps caps;
        const auto result = input ? MidiService::inputCaps(i, caps) : MidiService::outputCaps(i, caps);
        if (result == platform::midi::MidiResult::Ok && caps.name == wanted) {
            id = i;
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

std::string ThreadName(const std::filesystem::path& task) {
    std::ifstream comm(task / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

// Qt's global thread pool keeps idle workers for a while after a window has used it; they are
// no thread of the link.
std::size_t CountThreads() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        if (ThreadName(entry.path()) != "Thread (pooled)")
            ++count;
    return count;
}

std::string ThreadNames() {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        names += (names.empty() ? "" : ", ") + ThreadName(entry.path());
    return names;
}

void JackSimTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string what = std::string(info->test_suite_name()) + "." + info->name();
    Watchdog::Arm(kWatchdogLimit, what.c_str());
    if (!platform::midi::RtMidiCatalog::jackServerRunning())
        GTEST_SKIP() << "No JACK server reachable (server " << ServerName()
                     << "); scripts/test starts one for the end-to-end tests.";
    static std::atomic<int> s_serial{0};
    m_simName = "zerb-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++s_serial);
}

void JackSimTest::TearDown() {
    g_communicator.Close();
    StopBox();
    QCoreApplication::processEvents();
    // Closing the link joins the device workers and ends the ports' JACK clients.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (m_threadsBefore != 0 && CountThreads() > m_threadsBefore &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (m_threadsBefore != 0) {
        EXPECT_LE(CountThreads(), m_threadsBefore) << "threads left running: " << ThreadNames();
    }
    Watchdog::Disarm();
}

std::string JackSimTest::BoxInputName() const {
    return m_simName + "-out:out [JACK]";
}

std::string JackSimTest::BoxOutputName() const {
    return m_simName + ":in [JACK]";
}

bool JackSimTest::FindPorts(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ListedAs(true, BoxInputName(), m_inId) && ListedAs(false, BoxOutputName(), m_outId))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void JackSimTest::StopBox() {
    const bool wasRunning = m_sim.Running();
    m_sim.Stop();
    if (!wasRunning)
        return;
    // The next simulator's ports are looked up by index; let these leave the list first.
    std::uint32_t id = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while ((ListedAs(true, BoxInputName(), id) || ListedAs(false, BoxOutputName(), id)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool JackSimTest::StartBox(const std::vector<std::string>& options) {
    const std::string error = m_sim.Start(m_simName, options);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return false;
    }
    if (!FindPorts(std::chrono::seconds(5))) {
        ADD_FAILURE() << "the simulator's ports '" << BoxInputName() << "' and '" << BoxOutputName()
                      << "' do not show in the program's device lists";
        return false;
    }
    return true;
}

// Device ids index the live port list, which other simulators change at any moment: a list
// that moved between looking and opening could open a stranger's port, so the ids must still
// name the simulator's ports after the open, else it is tried again.
bool JackSimTest::OpenLink() {
    std::string lastError = "the port list kept changing";
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (!FindPorts(std::chrono::seconds(2)))
            break;
        // The port lists keep JACK clients of their own; they exist now that the ports showed.
        if (m_threadsBefore == 0)
            m_threadsBefore = CountThreads();
        const std::uint32_t in = m_inId;
        const std::uint32_t out = m_outId;
        try {
            if (g_communicator.Open(in, out) == 1 && FindPorts(std::chrono::milliseconds(0)) && m_inId == in &&
                m_outId == out)
                return true;
        } catch (const std::exception& error) {
            lastError = error.what();
        }
        g_communicator.Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "opening the link on the simulator's ports failed: " << lastError;
    return false;
}

bool JackSimTest::Connect(const std::vector<std::string>& options) {
    return StartBox(options) && OpenLink();
}

} // namespace e2e
