/*
 * Generates MIDI traffic from a JACK process callback. The constructor opens and activates the
 * client. Start and Stop set each kind's atomics from the caller's thread, and Process reads them
 * every cycle, works out which events fall within the cycle, and writes them with EventLength and
 * WriteEvent. Start and Stop also bump a generation that the callback acknowledges in seen; this
 * restarts the stream's schedule and lets Stop wait until the callback has caught up. JoinBeside
 * and ConnectionsChanged run outside the callback, to wire "out" beside an existing port and to
 * notice changes in the graph.
 */
#include "tests/e2e/traffic/TrafficClient.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace traffic {

namespace {

// Enough to flood any reader, few enough to fit one cycle's MIDI buffer.
constexpr int kBurstPerCycle = 64;
// Cap on the events gathered in one cycle across all streams; it sizes the due array.
constexpr std::size_t kMaxPerCycle = 512;

// One event to write this cycle: its frame offset within the cycle and the index of its stream,
// which is also its Kind.
struct Due {
    jack_nframes_t offset;
    std::size_t stream;
};

} // namespace

TrafficClient::TrafficClient(const std::string& name, int idlePorts) {
    jack_status_t status{};
    // With JackNoStartServer, opening fails instead of starting a server.
    m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (m_client == nullptr)
        return;
    m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    bool registered = m_out != nullptr;
    // The idle ports are named idle-1 to idle-N; registration stops at the first failure.
    for (int i = 1; registered && i <= idlePorts; ++i)
        registered = jack_port_register(m_client, ("idle-" + std::to_string(i)).c_str(),
                                        JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0) != nullptr;
    // Any failure closes the client and nulls it, so Failed() reports true.
    if (!registered || jack_set_process_callback(m_client, OnProcess, this) != 0 ||
        jack_set_port_connect_callback(m_client, OnConnect, this) != 0 || jack_activate(m_client) != 0) {
        jack_client_close(m_client);
        m_client = nullptr;
    }
}

TrafficClient::~TrafficClient() {
    if (m_client != nullptr) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
}

void TrafficClient::Start(Kind kind, std::int64_t count, double perSecond) {
    Stream& stream = m_streams[static_cast<std::size_t>(kind)];
    // active is cleared while rate and count are replaced and set again afterwards. The generation
    // bump then makes the callback restart the schedule at the start of its next cycle.
    stream.active.store(false);
    stream.perSecond.store(perSecond);
    stream.left.store(count);
    stream.active.store(true);
    stream.generation.fetch_add(1, std::memory_order_release);
}

void TrafficClient::Stop(Kind kind) {
    Stream& stream = m_streams[static_cast<std::size_t>(kind)];
    stream.active.store(false);
    // The generation this Stop created; the wait below ends once the callback has copied it into
    // seen.
    const std::uint32_t generation = stream.generation.fetch_add(1, std::memory_order_release) + 1;
    // At most a cycle or two; a server that stopped calling us has no cycle to wait for.
    for (int i = 0; i < 1000 && stream.seen.load(std::memory_order_acquire) != generation; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::uint64_t TrafficClient::Sent(Kind kind) const {
    return m_streams[static_cast<std::size_t>(kind)].sent.load();
}

bool TrafficClient::Running(Kind kind) const {
    const Stream& stream = m_streams[static_cast<std::size_t>(kind)];
    // A count of 0 means the stream is finished; a negative count runs until Stop.
    return stream.active.load() && stream.left.load() != 0;
}

std::vector<std::string> TrafficClient::JoinBeside(const std::string& port) {
    std::vector<std::string> joined;
    // An unknown port name gives an empty result.
    jack_port_t* beside = jack_port_by_name(m_client, port.c_str());
    if (beside == nullptr)
        return joined;
    const char** destinations = jack_port_get_all_connections(m_client, beside);
    if (destinations == nullptr)
        return joined;
    for (const char** destination = destinations; *destination != nullptr; ++destination) {
        // Destinations joined by earlier calls are skipped, so each call returns only the names it
        // added.
        if (m_joined.count(*destination) != 0)
            continue;
        const int result = jack_connect(m_client, jack_port_name(m_out), *destination);
        // An existing connection (EEXIST) counts as joined too.
        if (result == 0 || result == EEXIST) {
            m_joined.insert(*destination);
            joined.emplace_back(*destination);
        }
    }
    jack_free(destinations);
    return joined;
}

bool TrafficClient::ConnectionsChanged() {
    // exchange reads and clears the flag in one step. The flag starts true, so the first call
    // reports true.
    return m_connectionsChanged.exchange(false);
}

int TrafficClient::OnProcess(jack_nframes_t frames, void* self) {
    static_cast<TrafficClient*>(self)->Process(frames);
    return 0;
}

void TrafficClient::OnConnect(jack_port_id_t, jack_port_id_t, int, void* self) {
    // Runs on JACK's thread and only sets the flag.
    static_cast<TrafficClient*>(self)->m_connectionsChanged.store(true);
}

// Each stream's events are due at its rate; those of all streams are written in time order, and
// an event that does not fit stays due for the next cycle, so a stream's events never overtake
// each other (the pieces of a huge SysEx stay in order).
void TrafficClient::Process(jack_nframes_t frames) {
    // The buffer is cleared every cycle before anything is written to it.
    void* buffer = jack_port_get_buffer(m_out, frames);
    jack_midi_clear_buffer(buffer);
    // Frame time of the cycle's start; all event times are kept in frames.
    const double cycleStart = static_cast<double>(jack_last_frame_time(m_client));
    const double rate = static_cast<double>(jack_get_sample_rate(m_client));

    std::array<Due, kMaxPerCycle> due;
    std::size_t dueCount = 0;
    for (std::size_t s = 0; s < m_streams.size(); ++s) {
        Stream& stream = m_streams[s];
        const std::uint32_t generation = stream.generation.load(std::memory_order_acquire);
        // A new generation restarts the schedule at this cycle's start and is acknowledged even
        // for an inactive stream, so that Stop's wait ends.
        if (stream.seen.load(std::memory_order_relaxed) != generation) {
            stream.nextDue = cycleStart;
            stream.seen.store(generation, std::memory_order_release);
        }
        if (!stream.active.load())
            continue;
        const std::int64_t left = stream.left.load();
        const double perSecond = stream.perSecond.load();
        // n counts events ahead of those already sent: at most left of them, no limit when left is
        // negative, and never more than kMaxPerCycle in total.
        for (std::int64_t n = 0; (left < 0 || n < left) && dueCount < due.size(); ++n) {
            // A rate of 0 or less means a burst: up to kBurstPerCycle events, all at offset 0.
            if (perSecond <= 0) {
                if (n >= kBurstPerCycle)
                    break;
                due[dueCount++] = {0, s};
                continue;
            }
            // Event n is due at nextDue + n*rate/perSecond. For example, at 48000 Hz and 1000
            // events/s the spacing is 48 frames; in a 256-frame cycle starting at nextDue, n =
            // 0..5 land at 0 to 240, and n = 6 at 288 ends the loop.
            const double at = stream.nextDue + static_cast<double>(n) * rate / perSecond;
            if (at >= cycleStart + frames)
                break;
            // Overdue events are clamped to offset 0.
            due[dueCount++] = {static_cast<jack_nframes_t>(std::max(0.0, at - cycleStart)), s};
        }
    }
    // JACK needs events reserved in non-decreasing offset order. The stable sort keeps each
    // stream's events, and streams that tie, in the order they were gathered.
    std::stable_sort(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(dueCount),
                     [](const Due& a, const Due& b) { return a.offset < b.offset; });

    // Once an event of a stream does not fit, the rest of that stream's events are skipped this
    // cycle so that none overtakes it; other streams carry on.
    std::array<bool, kKinds> blocked{};
    for (std::size_t i = 0; i < dueCount; ++i) {
        Stream& stream = m_streams[due[i].stream];
        if (blocked[due[i].stream])
            continue;
        const auto kind = static_cast<Kind>(due[i].stream);
        // The count sent so far is the event number, so the content sequence continues across
        // cycles.
        const std::uint64_t n = stream.sent.load();
        const std::size_t length = EventLength(kind, n);
        // An event longer than the buffer's largest possible event is treated as not fitting.
        jack_midi_data_t* bytes = length <= jack_midi_max_event_size(buffer)
                                      ? jack_midi_event_reserve(buffer, due[i].offset, length)
                                      : nullptr;
        if (bytes == nullptr) {
            blocked[due[i].stream] = true;
            continue;
        }
        WriteEvent(kind, n, bytes);
        stream.sent.store(n + 1);
        // Only a positive count is decremented; a negative one stays endless.
        if (stream.left.load() > 0)
            stream.left.fetch_sub(1);
        const double perSecond = stream.perSecond.load();
        // nextDue moves one spacing forward per event written, so events that were not written
        // stay due next cycle. Bursts have no schedule.
        if (perSecond > 0)
            stream.nextDue += rate / perSecond;
    }
}

} // namespace traffic
