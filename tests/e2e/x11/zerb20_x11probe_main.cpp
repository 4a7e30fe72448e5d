// zerb20-x11probe: what a desktop does to a program's window, on the X server of $DISPLAY, with
// the time each answer took: window manager pings, a window put over the page and taken away
// again, the manager's close request. Commands on standard input, reports on standard output
// (see kUsage); used by the end-to-end tests that run the program on a real X server.

#include "tests/e2e/x11/CloseRequest.h"
#include "tests/e2e/x11/CoverWindow.h"
#include "tests/e2e/x11/PingClient.h"
#include "tests/e2e/x11/WindowLookup.h"
#include "tests/e2e/x11/XcbSession.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: zerb20-x11probe (on the X server of $DISPLAY)\n"
    "Commands, one a line on standard input; each is answered by one report:\n"
    "  await-wm MS              \"wm NAME\" once a window manager runs, \"no-wm\" after MS\n"
    "  await-window PID MS TITLE  \"window ID X Y W H\": the managed window of process PID whose\n"
    "                           title starts with TITLE, where its inside lies; \"no-window\" after MS\n"
    "  viewable ID              \"viewable ID yes\" or \"viewable ID no\"\n"
    "  ping-start ID            \"pinging ID\"; a _NET_WM_PING to ID now and every 0.5 s, each answer\n"
    "                           reported as \"pong MS\", its delay\n"
    "  ping-stop MS             stops pinging; once every ping is answered or waited MS:\n"
    "                           \"pings SENT answered N longest-ms L\" (L counts unanswered ones' wait)\n"
    "  cover X Y W H MS         maps an unmanaged magenta window there; \"cover N AREA\" once the\n"
    "                           screen shows it (N = AREA), or after MS: N magenta pixels of AREA\n"
    "  uncover MS               unmaps it; \"uncover T N\" once no magenta pixel is left (N = 0, T ms\n"
    "                           after the unmap), or after MS: N magenta pixels still there\n"
    "  close ID                 _NET_CLOSE_WINDOW for ID to the window manager; \"close-requested ID\"\n"
    "Ends when standard input closes.\n";

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

// The window id in hex with "0x", which WindowIn reads back because strtoul is called with base 0.
std::string Hex(std::uint32_t window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
}

// Milliseconds from start to now, truncated; negative when start lies in the future, as a due
// ping's time can.
long long Since(Clock::time_point start, Clock::time_point now) {
    return std::chrono::duration_cast<milliseconds>(now - start).count();
}

class Probe {
public:
    explicit Probe(x11probe::XcbSession& session)
        : m_session(session), m_lookup(session), m_pings(session), m_cover(session), m_close(session) {
        // Answers to pings are sent to the root window for structure or substructure events, as the
        // toolkit chooses.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(session.Connection(), session.Root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(session.Connection());
    }

    int Run() {
        std::string pending;
        for (;;) {
            const Clock::time_point now = Clock::now();
            // While a report is awaited the loop wakes every 10 ms to check it; with no task and
            // no ping due it sleeps until input arrives.
            int timeout = m_task ? 10 : -1;
            if (const auto due = m_pings.NextDue()) {
                // Example: a task pending and the next ping due in 3 ms give min(10, 3) = 3; an
                // overdue ping gives 0.
                const int untilDue = static_cast<int>(std::max<long long>(0, -Since(*due, now)));
                timeout = timeout < 0 ? untilDue : std::min(timeout, untilDue);
            }
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {m_session.FileDescriptor(), POLLIN, 0}};
            ::poll(fds, 2, timeout);
            // Events are drained before the error check, since xcb notices a lost connection while
            // it reads.
            TakeEvents();
            if (xcb_connection_has_error(m_session.Connection()) != 0) {
                Say("x-server-gone");
                return 1;
            }
            m_pings.SendDue(Clock::now());
            // A task returning true has said its report and is dropped.
            if (m_task && m_task(Clock::now()))
                m_task = nullptr;
            // POLLHUP counts too, so a closed standard input is read, returns 0 and ends the run.
            if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[512];
                const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (got <= 0)
                    return 0;
                pending.append(buffer, static_cast<std::size_t>(got));
                for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    // Commands run only after events and tasks, so a command never sees replies
                    // that arrived before it still waiting in the queue.
                    Command(pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
            }
        }
    }

private:
    void TakeEvents() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_session.Connection())) {
            const Clock::time_point now = Clock::now();
            // Masking off the top bit takes in events sent by other clients, as ping answers are.
            switch (event->response_type & 0x7F) {
            case XCB_CLIENT_MESSAGE:
                if (const auto delay =
                        m_pings.TakeAnswer(*reinterpret_cast<xcb_client_message_event_t*>(event), now))
                    Say("pong " + std::to_string(delay->count()));
                break;
            case XCB_PROPERTY_NOTIFY:
                if (const auto target = m_close.Take(*reinterpret_cast<xcb_property_notify_event_t*>(event)))
                    Say("close-requested " + Hex(*target));
                break;
            default:
                break;
            }
            // xcb allocates each event with malloc, and the caller frees it.
            std::free(event);
        }
    }

    // A report that may take a while: checked on every turn of the loop until it has been said.
    void Await(milliseconds limit, std::function<bool(bool late)> check) {
        // Only one report can wait at a time: assigning m_task drops any earlier task, whose
        // report is then not said.
        const Clock::time_point deadline = Clock::now() + limit;
        m_task = [deadline, check = std::move(check)](Clock::time_point now) { return check(now >= deadline); };
        // Checked once at once, so an answer already true is said without waiting for a loop turn.
        if (m_task(Clock::now()))
            m_task = nullptr;
    }

    void Command(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "await-wm") {
            long long limit = 0;
            words >> limit;
            // The check returns late, so "no-wm" is said exactly when the deadline passes without
            // a manager.
            Await(milliseconds(limit), [this](bool late) {
                if (const auto name = m_lookup.WindowManager()) {
                    Say("wm " + *name);
                    return true;
                }
                if (late)
                    Say("no-wm");
                return late;
            });
        } else if (verb == "await-window") {
            long long pid = 0;
            long long limit = 0;
            std::string title;
            words >> pid >> limit;
            // The title is the rest of the line after the numbers, so it may contain spaces.
            std::getline(words >> std::ws, title);
            Await(milliseconds(limit), [this, pid, title](bool late) {
                if (const auto window = m_lookup.ClientWindow(static_cast<pid_t>(pid), title)) {
                    // A window found but whose geometry cannot be read is looked for again on the
                    // next turn.
                    if (const auto place = m_session.Geometry(*window)) {
                        Say("window " + Hex(*window) + " " + std::to_string(place->x) + " " +
                            std::to_string(place->y) + " " + std::to_string(place->width) + " " +
                            std::to_string(place->height));
                        return true;
                    }
                }
                if (late)
                    Say("no-window");
                return late;
            });
        } else if (verb == "viewable") {
            const xcb_window_t window = WindowIn(words);
            Say("viewable " + Hex(window) + (m_session.Viewable(window) ? " yes" : " no"));
        } else if (verb == "ping-start") {
            const xcb_window_t window = WindowIn(words);
            m_pings.Start(window, Clock::now());
            Say("pinging " + Hex(window));
        } else if (verb == "ping-stop") {
            long long settle = 0;
            words >> settle;
            // Stopping first means no ping is sent while the answers settle.
            m_pings.Stop();
            // The check ignores late: all pings were sent before the deadline was set, so by then
            // each has waited at least settle and Settled turns true.
            Await(milliseconds(settle), [this, settle](bool) {
                const Clock::time_point now = Clock::now();
                if (!m_pings.Settled(now, milliseconds(settle)))
                    return false;
                const x11probe::PingClient::Summary summary = m_pings.Summarize(now);
                Say("pings " + std::to_string(summary.sent) + " answered " + std::to_string(summary.answered) +
                    " longest-ms " + std::to_string(summary.longest.count()));
                return true;
            });
        } else if (verb == "cover") {
            x11probe::XcbSession::Rect place;
            long long limit = 0;
            words >> place.x >> place.y >> place.width >> place.height >> limit;
            // Show maps the window at once; the check waits until the server has painted all of
            // the place in magenta.
            m_cover.Show(place);
            Await(milliseconds(limit), [this](bool late) {
                const auto coloured = m_cover.ColouredPixels();
                if (!coloured) {
                    // An unreadable screen ends the task with an error line in place of the cover
                    // report.
                    Say("error " + m_cover.Error());
                    return true;
                }
                // Before the deadline only a full count is reported; at the deadline whatever
                // count there is.
                if (*coloured != m_cover.Area() && !late)
                    return false;
                Say("cover " + std::to_string(*coloured) + " " + std::to_string(m_cover.Area()));
                return true;
            });
        } else if (verb == "uncover") {
            long long limit = 0;
            words >> limit;
            m_cover.Hide();
            // Taken after Hide has flushed the unmap, so the time counts from the unmap's sending.
            const Clock::time_point hidden = Clock::now();
            Await(milliseconds(limit), [this, hidden](bool late) {
                const auto coloured = m_cover.ColouredPixels();
                if (!coloured) {
                    Say("error " + m_cover.Error());
                    return true;
                }
                if (*coloured != 0 && !late)
                    return false;
                Say("uncover " + std::to_string(Since(hidden, Clock::now())) + " " + std::to_string(*coloured));
                return true;
            });
        } else if (verb == "close") {
            // No report here: "close-requested" is said from TakeEvents once the PropertyNotify
            // with the server time arrives.
            m_close.Ask(WindowIn(words));
        } else {
            Say("unknown command: " + line);
        }
    }

    static xcb_window_t WindowIn(std::istringstream& words) {
        std::string id;
        words >> id;
        // An id that cannot be read gives 0.
        return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 0));
    }

    x11probe::XcbSession& m_session;
    x11probe::WindowLookup m_lookup;
    x11probe::PingClient m_pings;
    x11probe::CoverWindow m_cover;
    x11probe::CloseRequest m_close;
    // Empty when no report is awaited; returns true once it has said its report.
    std::function<bool(Clock::time_point)> m_task;
};

} // namespace

int main(int argc, char** argv) {
    // Any argument prints the usage; --help exits with 0, anything else with 2.
    if (argc > 1) {
        const std::string option = argv[1];
        std::cout << kUsage;
        return option == "--help" ? 0 : 2;
    }
    x11probe::XcbSession session;
    if (!session.Error().empty()) {
        std::cerr << "zerb20-x11probe: " << session.Error() << "\n";
        return 1;
    }
    Probe probe(session);
    // "ready" comes after the Probe has selected root events, so no ping answer can arrive unseen.
    Say("ready");
    return probe.Run();
}
