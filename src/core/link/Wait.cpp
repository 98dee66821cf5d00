#include "Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace {

int g_waitDepth = 0;

struct DepthScope {
    DepthScope() { ++g_waitDepth; }
    ~DepthScope() { --g_waitDepth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};

qint64 toMilliseconds(double seconds)
{
    if (!(seconds > 0.0))
        return 0;
    return static_cast<qint64>(std::ceil(seconds * 1000.0));
}

// Sleeps in the event loop until an event comes or the deadline passes, and
// handles what came. The timer only exists to wake the loop at the deadline:
// it is set once and set again only when it went off before the deadline
// (it counts whole milliseconds), not on every pass, as a wait that wakes
// for every byte of a reply passes here for every byte.
class Sleeper {
public:
    explicit Sleeper(double seconds, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
        : m_deadline(toMilliseconds(seconds), Qt::PreciseTimer), m_flags(flags | QEventLoop::WaitForMoreEvents)
    {
        m_wake.setSingleShot(true);
        m_wake.setTimerType(Qt::PreciseTimer);
    }
    bool expired() const { return m_deadline.hasExpired(); }
    void handleEvents()
    {
        if (!m_wake.isActive())
            m_wake.start(static_cast<int>(qMax<qint64>(0, m_deadline.remainingTime())));
        QCoreApplication::processEvents(m_flags);
    }

private:
    DepthScope m_depth;
    QDeadlineTimer m_deadline;
    QEventLoop::ProcessEventsFlags m_flags;
    QTimer m_wake;
};

}  // namespace

int WaitDepth()
{
    return g_waitDepth;
}

void YieldToEvents()
{
    DepthScope depth;
    // The thread's event dispatcher directly: a loop object of its own
    // would only be built and torn down around the same call.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitSeconds(double seconds)
{
    Sleeper sleeper(seconds);
    do
        sleeper.handleEvents();
    while (!sleeper.expired());
}

void HoldSeconds(double seconds)
{
    {
        Sleeper sleeper(seconds, QEventLoop::ExcludeUserInputEvents);
        do
            sleeper.handleEvents();
        while (!sleeper.expired());
    }
    // The clicks and keys held back are queued without a wake-up of their
    // own: handled now, they take effect as the hold ends rather than when
    // the user next moves the mouse.
    YieldToEvents();
}

bool WaitUntil(const std::function<bool()>& done, double seconds)
{
    if (done())
        return true;
    Sleeper sleeper(seconds);
    while (!sleeper.expired()) {
        sleeper.handleEvents();
        if (done())
            return true;
    }
    // When the last pass ran long, what arrived meanwhile is still with the
    // device and not yet counted; take it in before the final test.
    YieldToEvents();
    return done();
}
