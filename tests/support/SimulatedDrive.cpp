/*
 * Plays the drive on either a MemorySerialPort, through its onSent hook and feed, or the master
 * end of a pseudo-terminal. Received bytes run through take and takeByte, a state machine kept in
 * m_expect, and replies go through answer, which applies silence, the prefix and the delay. They
 * then pass through transmit, which can hold the line after a pattern, and toLine, which paces
 * them, before writeNow puts them out. Once vanish has run, nothing more is sent and received
 * bytes are no longer acted on.
 */
#include "SimulatedDrive.h"

#include "DriveImage.h"
#include "MemorySerialPort.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char Ack = 6;
constexpr char Nak = 21;

// Gives the low 16 bits as uppercase hex, zero-padded and cut to the rightmost digits: (0x3, 4)
// gives "0003" and (0x1234, 2) gives "34".
QByteArray hexText(int value, int digits)
{
    return QByteArray::number(value & 0xFFFF, 16).toUpper().rightJustified(digits, '0').right(digits);
}

}  // namespace

QByteArray SimulatedDrive::sampleImage()
{
    // Every byte but the last two holds its index truncated to 8 bits; those two stay zero until
    // AddChecksum runs.
    QByteArray im(DriveImageSize, 0);
    for (int i = 0; i < DriveImageSize - 2; ++i)
        im[i] = static_cast<char>(i);
    AddChecksum(im);
    return im;
}

SimulatedDrive::SimulatedDrive(MemorySerialPort& port, QObject* parent)
    : QObject(parent), image(sampleImage()), m_memory(&port)
{
    port.onSent = [this](const QByteArray& bytes) { take(bytes); };
}

SimulatedDrive::SimulatedDrive(QObject* parent) : QObject(parent), image(sampleImage())
{
    char name[256] = {};
    // If openpty fails, the drive counts as gone, so isPresent is false and every send is dropped.
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_gone = true;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Raw line on both ends from the start: no echo, no line editing, no
    // translation of CR; the drive's bytes are binary.
    termios t {};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Our own hold on the slave keeps the master readable while the program
    // closes and reopens its side.
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimulatedDrive::readMaster);
}

SimulatedDrive::~SimulatedDrive()
{
    // Stops the port from calling back into a drive that no longer exists.
    if (m_memory)
        m_memory->onSent = nullptr;
    delete m_notifier;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool SimulatedDrive::isPresent() const
{
    return !m_gone;
}

void SimulatedDrive::readMaster()
{
    char buf[512];
    for (;;) {
        // The master is non-blocking, so the loop keeps reading until it would block or hits end
        // of file, and retries on EINTR.
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            take(QByteArray(buf, static_cast<int>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
}

void SimulatedDrive::send(const QByteArray& bytes)
{
    transmit(bytes);
}

void SimulatedDrive::sendGreeting(int firmware, int model)
{
    sendMessage(255, firmware, model);
}

void SimulatedDrive::sendMessage(int header, int d1, int d2)
{
    QByteArray m;
    m.append(static_cast<char>(header));
    m.append(static_cast<char>(d1));
    m.append(static_cast<char>(d2));
    transmit(m);
}

void SimulatedDrive::sendPaced(const QByteArray& bytes, int chunk, int intervalMs)
{
    // One timer serves every paced send. New bytes join those still pending, and the latest chunk
    // size and interval apply to all of them: 24 KiB in chunks of 4096 takes six ticks.
    if (!m_pacer) {
        m_pacer = new QTimer(this);
        connect(m_pacer, &QTimer::timeout, this, [this] {
            transmit(m_paced.left(m_pacedChunk));
            m_paced.remove(0, m_pacedChunk);
            if (m_paced.isEmpty()) {
                m_pacer->stop();
                emit pacedSendDone();
            }
        });
    }
    m_paced += bytes;
    m_pacedChunk = qMax(1, chunk);
    m_pacer->start(intervalMs);
}

void SimulatedDrive::sendFault(int alarmWord)
{
    // Splits the word into two 7-bit halves: 0x203 gives 4, then 3.
    sendMessage(252, (alarmWord >> 7) & 0x7F, alarmWord & 0x7F);
}

void SimulatedDrive::vanish()
{
    if (m_gone)
        return;
    m_gone = true;
    if (m_memory) {
        // After whatever is already on its way.
        QMetaObject::invokeMethod(m_memory, [port = m_memory] { port->vanish(); }, Qt::QueuedConnection);
        return;
    }
    // Often called from inside the notifier's own signal (a download cut
    // off mid-image): it may not be deleted there.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_master);
    ::close(m_slave);
    m_master = m_slave = -1;
}

void SimulatedDrive::take(const QByteArray& bytes)
{
    received += bytes;
    for (char c : bytes) {
        // Stops as soon as a byte makes the drive vanish, but received still records the whole
        // block.
        if (m_gone)
            return;
        if (whenReceived)
            whenReceived(c);
        takeByte(static_cast<quint8>(c));
    }
}

void SimulatedDrive::holdLineAfter(const QByteArray& sent, int releaseAfterMs)
{
    m_holdAfter = sent;
    m_holdMs = releaseAfterMs;
    m_recent.clear();
}

void SimulatedDrive::releaseLine()
{
    m_holdAfter.clear();
    if (!m_holding)
        return;
    m_holding = false;
    transmit(std::exchange(m_held, QByteArray()));
}

void SimulatedDrive::takeByte(quint8 b)
{
    // "O" may be followed by its 4-digit access code; anything else is the
    // next command.
    if (m_expect == Expect::OffsetCode) {
        // At most four digits are eaten as the code. The first non-digit falls through and is
        // handled as the next command.
        if (b >= '0' && b <= '9' && m_accessDigits < 4) {
            if (++m_accessDigits == 4)
                m_expect = Expect::Command;
            return;
        }
        m_expect = Expect::Command;
    }
    // When a text handler is set, each command is the bytes up to CR, without the CR. An empty
    // reply sends nothing.
    if (textCommandHandler && m_expect == Expect::Command) {
        if (b != '\r') {
            m_textLine.append(static_cast<char>(b));
            return;
        }
        const QByteArray command = m_textLine;
        m_textLine.clear();
        answer(textCommandHandler(command));
        return;
    }
    switch (m_expect) {
    case Expect::Command:
        switch (b) {
        case 'C': {
            QByteArray id;
            id.append(static_cast<char>(firmwareCode));
            id.append(static_cast<char>(modelCode));
            answer(id);
            break;
        }
        case 'y': m_expect = Expect::QueryCode; break;
        case 'u': answerUpload(); break;
        case 'O':
            ++offsetRequests;
            answer(offsetReply);
            m_accessDigits = 0;
            m_expect = Expect::OffsetCode;
            break;
        case 'd':
            m_download.clear();
            m_expect = Expect::DownloadBytes;
            break;
        case 'a':
            if (answersAlarmHistory)
                answer(alarmHistory);
            break;
        case 'o':
            ++historyClears;
            alarmHistory = QByteArray(16, '\0');
            break;
        case 'z':
            ++faultClears;
            if (!faultSticks)
                servoStatus &= ~0x200;
            break;
        case 'n': ++reenables; break;
        case 'i':
            m_accessCode.clear();
            m_expect = Expect::AccessCode;
            break;
        default: break;  // "S", "0", the "QT" after a greeting: no reply
        }
        break;
    case Expect::QueryCode:
        m_expect = Expect::Command;
        // Any query byte other than these two gets no reply. behindRevision is sent once and then
        // emptied.
        if (b == 142 && answersRevision)
            answer("00" + hexText(static_cast<quint8>(minorRev), 2) + std::exchange(behindRevision, QByteArray()));
        else if (b == 128)
            answer(hexText(servoStatus, 4));
        break;
    case Expect::OffsetCode:
        break;
    case Expect::AccessCode:
        m_accessCode.append(static_cast<char>(b));
        if (m_accessCode.size() < 4)
            return;
        m_expect = Expect::Command;
        // Only this exact four-byte code loads factoryImage; any other code is dropped.
        if (m_accessCode == "4719") {
            ++factoryRestores;
            image = factoryImage;
        }
        break;
    case Expect::DownloadBytes:
        m_download.append(static_cast<char>(b));
        // Lets a test cut the line partway through an image.
        if (m_download.size() == vanishAfterDownloadBytes) {
            vanish();
            return;
        }
        if (m_download.size() < DriveImageSize)
            return;
        m_expect = Expect::Command;
        ++downloadsTaken;
        // ackByte, when set, is sent whatever the checksum is and leaves the image unchanged.
        // Otherwise a good checksum adopts the download and answers Ack, and a bad one answers
        // Nak.
        if (!acknowledges) {
            return;
        } else if (ackByte >= 0) {
            answer(beforeAck + QByteArray(1, static_cast<char>(ackByte)) + afterAck);
        } else if (ChecksumGood(m_download)) {
            image = m_download;
            answer(beforeAck + QByteArray(1, Ack) + afterAck);
        } else {
            answer(beforeAck + QByteArray(1, Nak) + afterAck);
        }
        break;
    }
}

void SimulatedDrive::answerUpload()
{
    QByteArray out = image;
    // uploadLength truncates the image, and uploadExtra is appended after it.
    if (uploadLength >= 0)
        out = out.left(uploadLength);
    out += uploadExtra;
    if (vanishAfterUploadBytes >= 0) {
        out = out.left(vanishAfterUploadBytes);
        answer(out);
        // Long enough for the program to read what did go out.
        QTimer::singleShot(replyDelayMs + 50, this, &SimulatedDrive::vanish);
        return;
    }
    if (uploadDelayMs > 0) {
        // answer adds replyDelayMs on top of this delay.
        QTimer::singleShot(uploadDelayMs, this, [this, out] { answer(out); });
        return;
    }
    answer(out);
}

void SimulatedDrive::answer(const QByteArray& reply)
{
    // A silent or empty reply also leaves aheadOfNextAnswer in place for the next answer.
    if (silent || reply.isEmpty())
        return;
    const QByteArray bytes = aheadOfNextAnswer + reply;
    aheadOfNextAnswer.clear();
    if (replyDelayMs > 0)
        QTimer::singleShot(replyDelayMs, this, [this, bytes] { transmit(bytes); });
    else
        transmit(bytes);
}

void SimulatedDrive::transmit(const QByteArray& bytes)
{
    if (m_gone || bytes.isEmpty())
        return;
    if (m_holding) {
        m_held += bytes;
        return;
    }
    if (!m_holdAfter.isEmpty()) {
        // Only the tail of what went before can begin the bytes looked for.
        const QByteArray seen = m_recent + bytes;
        // m_recent keeps the last pattern-length minus one bytes, so a pattern split across blocks
        // is still found. With pattern "AB", recent "A" and bytes "BCD", the match is at 0 and the
        // cut is 0+2-1=1: "B" goes out and "CD" is held.
        const qsizetype at = seen.indexOf(m_holdAfter);
        if (at >= 0) {
            const qsizetype cut = at + m_holdAfter.size() - m_recent.size();
            m_holdAfter.clear();
            m_recent.clear();
            toLine(bytes.left(cut));
            m_holding = true;
            m_held = bytes.mid(cut);
            if (m_holdMs >= 0)
                QTimer::singleShot(m_holdMs, this, &SimulatedDrive::releaseLine);
            return;
        }
        m_recent = seen.right(m_holdAfter.size() - 1);
    }
    toLine(bytes);
}

void SimulatedDrive::toLine(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (lineBytesPerSecond <= 0) {
        writeNow(bytes);
        return;
    }
    if (!m_lineTimer) {
        m_lineTimer = new QTimer(this);
        m_lineTimer->setTimerType(Qt::PreciseTimer);
        m_lineTimer->setInterval(1);
        connect(m_lineTimer, &QTimer::timeout, this, &SimulatedDrive::drainLine);
    }
    // Restarts the clock only when the queue is empty, so the rate is measured from the start of
    // each burst.
    if (m_line.isEmpty()) {
        m_lineClock.start();
        m_lineSent = 0;
    }
    m_line += bytes;
    if (!m_lineTimer->isActive())
        m_lineTimer->start();
}

// Sends the bytes that are due by now at the line rate, one write per byte
// (or per lineChunk bytes), so that the reader sees them as separate arrivals.
void SimulatedDrive::drainLine()
{
    // The +1 lets the first byte go at once. At 960 bytes a second, 10 ms in gives 9+1=10 bytes
    // due in total, less those already sent.
    qint64 due = m_lineClock.nsecsElapsed() * lineBytesPerSecond / 1000000000 + 1 - m_lineSent;
    const qint64 chunk = qMax(1, lineChunk);
    while (!m_line.isEmpty() && !m_gone) {
        const qint64 n = qMin<qint64>(chunk, m_line.size());
        // A partial chunk waits until enough bytes are due.
        if (due < n)
            break;
        writeNow(m_line.left(n));
        m_line.remove(0, n);
        m_lineSent += n;
        due -= n;
    }
    if (m_line.isEmpty() || m_gone) {
        m_line.clear();
        m_lineTimer->stop();
    }
}

void SimulatedDrive::writeNow(const QByteArray& bytes)
{
    if (m_gone)
        return;
    bytesSent += bytes.size();
    if (m_memory) {
        // On the memory port, uploadChunk decides how each write is split into arrivals.
        m_memory->feed(bytes, uploadChunk);
        return;
    }
    qsizetype at = 0;
    // Retries short writes, EINTR and EAGAIN; any other error drops the rest of the block.
    while (at < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
        if (n > 0)
            at += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}
