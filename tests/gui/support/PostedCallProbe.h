#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace ui::testing {

// Runs a step every time the GUI thread handles posted calls, from the moment it is started until
// it stops: what a test sees from inside a long piece of work, if that work handles events at all.
class PostedCallProbe {
public:
    explicit PostedCallProbe(std::function<void()> step) : m_step(std::move(step)) {}
    ~PostedCallProbe() { Stop(); }
    PostedCallProbe(const PostedCallProbe&) = delete;
    PostedCallProbe& operator=(const PostedCallProbe&) = delete;

    void Start() {
        m_running = true;
        Post();
    }
    // No step runs after this; a call still posted finds the probe stopped.
    void Stop() {
        m_running = false;
        QCoreApplication::sendPostedEvents(&m_target, QEvent::MetaCall);
    }

private:
    void Post() {
        QMetaObject::invokeMethod(
            &m_target,
            [this] {
                if (!m_running)
                    return;
                m_step();
                Post();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> m_step;
    QObject m_target; // the posted calls go with it
    bool m_running = false;
};

} // namespace ui::testing
