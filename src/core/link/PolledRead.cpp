/*
 * Reads a binary reply by polling: construction silences receive notifications and drops the reply
 * text already waiting, waits record the highest count seen, and release restores threshold 1
 * once, whether called directly or run by the destructor.
 */
#include "PolledRead.h"

#include "DriveLink.h"
#include "SerialPort.h"
#include "Wait.h"

#include <QElapsedTimer>

#include <algorithm>

PolledRead::PolledRead(DriveLink& link) : m_port(link.port())
{
    m_port.setRThreshold(0);
    link.discardBeforeReply();
}

PolledRead::~PolledRead()
{
    release();
}

bool PolledRead::waitFor(int bytes, double seconds, const std::function<void(int)>& seen)
{
    m_mostSeen = 0;
    return WaitUntil(
        [&] {
            m_mostSeen = std::max(m_mostSeen, m_port.InBufferCount());
            if (seen)
                seen(m_mostSeen);
            return m_mostSeen >= bytes;
        },
        seconds);
}

QByteArray PolledRead::take()
{
    return m_port.Input();
}

void PolledRead::discard()
{
    m_port.Input();
}

void PolledRead::discardLate()
{
    discard();
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return LateReplyMost - clock.nsecsElapsed() / 1e9; };
    // Each pass waits up to LateReplyQuiet, shortened to what is left of LateReplyMost; a pass in
    // which nothing arrives ends the loop.
    while (left() > 0
           && WaitUntil([this] { return m_port.InBufferCount() > 0; }, std::min(LateReplyQuiet, left())))
        discard();
    // Takes whatever came during the final wait.
    discard();
}

void PolledRead::release()
{
    if (m_released)
        return;
    m_released = true;
    m_port.setRThreshold(1);
}
