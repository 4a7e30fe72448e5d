/*
 * Runs posted jobs one at a time, in order, on one worker thread. The queue, the posted and
 * finished counters and the condition variables sit in a State held by shared_ptr, so a detached
 * worker keeps them alive. flush waits until the finished count reaches the posted count seen at
 * its call. stop lets the queued jobs finish and joins the worker, while abandon drops them and
 * detaches it.
 */
#include "platform/midi/CallbackThread.h"

namespace platform::midi {

CallbackThread::CallbackThread() : m_state(std::make_shared<State>()) {
    // The worker gets its own shared_ptr to the state, which outlives this object if the thread is
    // detached.
    m_thread = std::thread(run, m_state);
    m_id = m_thread.get_id();
}

CallbackThread::~CallbackThread() {
    stop();
}

void CallbackThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_state->mutex);
        // Once stopping is set, new jobs are dropped without notice.
        if (m_state->stopping)
            return;
        m_state->jobs.push_back(std::move(job));
        ++m_state->posted;
    }
    m_state->wake.notify_one();
}

bool CallbackThread::flush(std::chrono::milliseconds limit) {
    // A job flushing from the worker would wait for itself, so the call returns true at once.
    if (onThread())
        return true;
    std::unique_lock lock(m_state->mutex);
    // Jobs posted after this point are not waited for.
    const std::uint64_t target = m_state->posted;
    auto reached = [&] { return m_state->finished >= target; };
    if (limit == std::chrono::milliseconds::max()) {
        m_state->progress.wait(lock, reached);
        return true;
    }
    // False when the limit passes before the target is reached.
    return m_state->progress.wait_for(lock, limit, reached);
}

void CallbackThread::stop() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_one();
    if (!m_thread.joinable())
        return;
    // A thread cannot join itself, so a stop from inside a job detaches it instead.
    if (onThread())
        m_thread.detach();
    else
        m_thread.join();
}

void CallbackThread::abandon() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        // Dropped jobs count as finished, so waiting flush calls wake and see their target
        // reached.
        m_state->finished += m_state->jobs.size();
        m_state->jobs.clear();
    }
    m_state->wake.notify_one();
    m_state->progress.notify_all();
    if (m_thread.joinable())
        m_thread.detach();
}

bool CallbackThread::onThread() const {
    return std::this_thread::get_id() == m_id;
}

void CallbackThread::run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
        // The wait also returns while jobs remain, so after stop the worker runs every queued job
        // and ends only when the queue is empty.
        if (state->jobs.empty())
            return;
        std::function<void()> job = std::move(state->jobs.front());
        state->jobs.pop_front();
        // The lock is released while the job runs, so post and flush are not blocked meanwhile.
        lock.unlock();
        job();
        // The job and its captures are destroyed before the lock is taken again.
        job = nullptr;
        lock.lock();
        // Counted only after the job has returned, so flush never returns while a job it waits for
        // is still running.
        ++state->finished;
        state->progress.notify_all();
    }
}

} // namespace platform::midi
