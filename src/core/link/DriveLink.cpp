#include "DriveLink.h"

#include "Configurator.h"
#include "DriveTool.h"
#include "Prompt.h"
#include "SerialPort.h"
#include "Wait.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int FirstComm = 1;
constexpr int LastComm = 8;

// Where the 0.1 s pause goes around the model change when a drive greets us.
enum class GreetingPause { AfterSelect, BeforeSelect, None };

struct GreetingRow {
    int modelCode;
    int modelRow;
    GreetingPause pause;
};

const GreetingRow kGreetingRows[] = {
    {41, 0, GreetingPause::AfterSelect},
    {42, 1, GreetingPause::BeforeSelect},
    {43, 2, GreetingPause::None},
    {44, 3, GreetingPause::AfterSelect},
    {45, 4, GreetingPause::BeforeSelect},
    {46, 5, GreetingPause::None},
};

// The reply text keeps at most this many of the newest characters: a query
// needs a few, and a drive that chats while nobody asks must not fill the
// memory. Trimmed back to half of it, so trimming is rare.
constexpr qsizetype RxTextLimit = 64 * 1024;
constexpr qsizetype RxTextKept = RxTextLimit / 2;

// The drive's power-up greeting: this header, the firmware and the model code.
constexpr quint8 GreetingHeader = 255;
constexpr qsizetype MessageSize = 3;

const QString kNoOpenPort = QStringLiteral(
    "Could not find an open comm port.  You can still edit and save programs, but drive "
    "communication is not possible at this time.");

}  // namespace

float DriveLink::FirmwareFromCode(int code)
{
    return static_cast<float>(1.0 + code / 100.0);
}

QString DriveLink::VersionText(float firmware)
{
    return QString::number(static_cast<double>(firmware), 'f', 2);
}

DriveLink::DriveLink(Configurator& cfg, SerialPort& port, QObject* parent)
    : QObject(parent), m_cfg(cfg), m_port(port)
{
    connect(&m_port, &SerialPort::OnComm, this, &DriveLink::Comm1_OnComm);
    connect(&m_cfg, &Configurator::commRowSelected, this, &DriveLink::CommList_Click);
}

DriveLink::~DriveLink() = default;

bool DriveLink::openPort(int portNumber, int* errorNumber)
{
    // Whatever was begun on the port before is not to be completed by what
    // arrives after it opens again.
    forgetUnread();
    SerialPort::OpenError error;
    if (m_port.open(portNumber, &error))
        return true;
    if (errorNumber)
        *errorNumber = error.number;
    return false;
}

int DriveLink::StartComm()
{
    for (int n = FirstComm; n <= LastComm; ++n) {
        int errorNumber = 0;
        if (openPort(n, &errorNumber)) {
            m_port.setRThreshold(1);
            m_cfg.selectCommRow(n - 1, Configurator::RowPick::Program);
            return n;
        }
        // The error number alone: the device's reason (no such device,
        // permission, busy) is not part of this message.
        if (n < LastComm) {
            m_cfg.prompt().tell(QStringLiteral("Communication Error"),
                                QStringLiteral("Error on Comm%1:  %2.  Will try Comm%3.")
                                    .arg(n)
                                    .arg(errorNumber)
                                    .arg(n + 1),
                                Prompt::Icon::Exclamation);
        }
    }
    m_cfg.prompt().tell(QStringLiteral("No open port"), kNoOpenPort);
    // Only the list shows COM1; the port stays closed, and choosing COM1
    // again later tries it once more.
    m_cfg.setCommRow(0);
    return 0;
}

void DriveLink::CommList_Click(int row, Configurator::RowPick pick)
{
    ProgramState& st = m_cfg.state();
    // The row of the port in use: nothing to do. A closed port is tried
    // again only when the user picks its row; a file's row, or the
    // program's, changes nothing (so opening a file without a drive shows
    // no "COM Error").
    if (row == st.CommPortNumber - 1 && (m_port.isOpen() || pick != Configurator::RowPick::User)) {
        m_cfg.setCommRow(row);
        return;
    }
    Exchange exchange(*this);
    if (!exchange || row < FirstComm - 1 || row > LastComm - 1) {
        // Moving the port under a running exchange would cut it off.
        m_cfg.setCommRow(st.CommPortNumber - 1);
        return;
    }
    const int old = st.CommPortNumber;
    st.CommPortNumber = static_cast<std::int16_t>(row + 1);
    m_port.close();
    const bool moved = openPort(st.CommPortNumber, nullptr) && m_port.Output("0");
    if (moved) {
        m_cfg.setCommRow(row);
        return;
    }
    m_cfg.prompt().tell(QStringLiteral("COM Error"),
                        QStringLiteral("COM port %1 is not available.").arg(st.CommPortNumber),
                        Prompt::Icon::Exclamation);
    st.CommPortNumber = static_cast<std::int16_t>(old);
    openPort(old, nullptr);
    m_cfg.setCommRow(old - 1);
}

void DriveLink::WriteByte(quint8 b)
{
    if (m_port.isOpen())
        m_port.Output(QByteArray(1, static_cast<char>(b)));
}

void DriveLink::Write2Bytes(quint8 b1, quint8 b2)
{
    if (!m_port.isOpen())
        return;
    QByteArray bytes;
    bytes.append(static_cast<char>(b1));
    bytes.append(static_cast<char>(b2));
    m_port.Output(bytes);
}

void DriveLink::WriteText(const QByteArray& text)
{
    if (m_port.isOpen())
        m_port.Output(text);
}

void DriveLink::selectModelRow(int row)
{
    if (m_cfg.modelIndex() != row)
        m_cfg.selectModel(row);
}

void DriveLink::ClearReceived()
{
    m_rx.clear();
    m_rxText.clear();
}

void DriveLink::enterTerminalMode(DriveTool& tool)
{
    m_tool = &tool;
    m_cfg.state().TerminalMode = true;
}

void DriveLink::leaveTerminalMode(DriveTool& tool)
{
    if (m_tool != &tool)
        return;
    m_tool = nullptr;
    m_cfg.state().TerminalMode = false;
}

// A tool that falls behind, or terminal mode with no tool taking the bytes,
// must not let the unread bytes grow without end: the newest are kept.
qsizetype DriveLink::takeInput()
{
    const QByteArray arrived = m_port.Input();
    if (!arrived.isEmpty())
        m_sinceTaken.start();
    m_rx += arrived;
    if (m_rx.size() > UnreadLimit)
        m_rx.remove(0, m_rx.size() - UnreadLimit);
    return arrived.size();
}

qsizetype DriveLink::missingMessageBytes() const
{
    // After a scan in normal mode only a begun message is left unread.
    return m_rx.isEmpty() ? 0 : MessageSize - std::min(m_rx.size(), MessageSize);
}

void DriveLink::forgetUnread()
{
    m_rx.clear();
}

void DriveLink::discardWaiting()
{
    takeInput();
    // Terminal mode: every byte was the tool's, and the tool is not waiting
    // for it any more.
    if (m_cfg.state().TerminalMode) {
        m_rx.clear();
        return;
    }
    // Only the reply text is stale. A drive message among the bytes is the
    // drive's word: a whole one is handled now, and a begun one stays, to be
    // handled when its rest arrives. Throwing its first bytes away would
    // turn its data bytes into reply text taken for this exchange's answer.
    scanUnread(StaleText::Drop);
}

void DriveLink::discardBeforeReply()
{
    discardWaiting();
    if (m_cfg.state().TerminalMode)
        return;
    // Whatever the drive still sends before the command goes out comes
    // ahead of the reply: a message right behind the last answer, the rest
    // of one begun. Were the command sent at once, those bytes would be read
    // as the reply's first. So the command waits until the line has been
    // quiet for QuietSeconds since bytes were last taken (no wait at all
    // after a quiet spell), and for the rest of a message begun; what comes
    // meanwhile goes the receive path's way, its text as stale. The threshold stays as the caller set
    // it (0 or 3): these bytes are taken from here, and a greeting handled
    // meanwhile (which sets 1) does not hand the reply to the receive path.
    const int threshold = m_port.RThreshold();
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return MessageRestSeconds - clock.nsecsElapsed() / 1e9; };
    for (;;) {
        const double quietFor = m_sinceTaken.isValid() ? m_sinceTaken.nsecsElapsed() / 1e9 : QuietSeconds;
        const double wait = missingMessageBytes() > 0 ? left() : std::min(QuietSeconds - quietFor, left());
        if (wait <= 0 || !WaitUntil([&] { return m_port.InBufferCount() > 0; }, wait))
            break;
        takeInput();
        scanUnread(StaleText::Drop);
    }
    // A rest that did not come: the header was noise, and no rest of it is
    // to be awaited in the reply.
    if (missingMessageBytes() > 0)
        m_rx.clear();
    m_port.setRThreshold(threshold);
}

void DriveLink::Comm1_OnComm()
{
    if (m_cfg.state().TerminalMode) {
        const bool arrived = takeInput() > 0;
        // Handing bytes over runs this again for every arrival inside the
        // tool's handling and inside the yield after each byte. Those bytes
        // wait here for the loop below, which goes on with them in order
        // once the tool has returned: handing them over inside a greeting's
        // wait would nest one greeting in the other until the stack runs
        // out. Only a wait begun inside the yield (a poll that waits for
        // its reply) is handed bytes itself, as nothing would hand them
        // over before that wait ends.
        if (m_feeder && (m_feeder->inTool || WaitDepth() <= m_feeder->yieldDepth)) {
            m_feeder->arrivedInTool = m_feeder->arrivedInTool || (m_feeder->inTool && arrived);
            return;
        }
        Feeder self{WaitDepth() + 1};
        Feeder* const outer = std::exchange(m_feeder, &self);
        while (m_tool && m_cfg.state().TerminalMode && !m_rx.isEmpty()) {
            const char c = m_rx.at(0);
            m_rx.remove(0, 1);
            self.inTool = true;
            self.arrivedInTool = false;
            m_tool->ProcessChar(c);
            self.inTool = false;
            // Of the greetings that came while the tool was busy only the
            // newest counts: it names the drive that is there now.
            if (self.arrivedInTool)
                keepNewestGreeting();
            // Other events run between two bytes. After the last one the
            // event loop this was called from runs them anyway: a yield
            // there would only cost a second look at the event sources for
            // every byte of a line that brings its bytes one at a time.
            if (!m_rx.isEmpty())
                YieldToEvents();
        }
        m_feeder = outer;
        return;
    }
    // The threshold is read on every round: a message handler may change it,
    // and once an upload has set 0 the image bytes are not ours.
    while (m_port.RThreshold() > 0 && m_port.InBufferCount() > 0
           && m_port.InBufferCount() >= m_port.RThreshold()) {
        takeInput();
        scanUnread(StaleText::Keep);
    }
}

void DriveLink::scanUnread(StaleText text)
{
    for (;;) {
        // Text ahead of a header is complete: it goes now, whatever waits
        // behind it.
        if (text == StaleText::Keep) {
            ScanForHeader();
        } else {
            qsizetype n = 0;
            while (n < m_rx.size() && static_cast<quint8>(m_rx.at(n)) < 128)
                ++n;
            m_rx.remove(0, n);
        }
        if (m_rx.isEmpty())
            return;
        // A header the drive never sends begins no message: were it taken
        // for one, it would swallow the two bytes behind it (an exchange's
        // answer, say) and empty what follows them.
        if (!IsMessageHeader(static_cast<quint8>(m_rx.at(0)))) {
            m_rx.remove(0, 1);
            continue;
        }
        // A header with fewer than two bytes behind it waits for them.
        if (m_rx.size() < MessageSize)
            return;
        ScanForPacket();
    }
}

void DriveLink::keepNewestGreeting()
{
    // The bytes as the tool will take them: the rest of a greeting it has
    // begun, then each header 255 with the two bytes behind it, whatever
    // they are, as one message. Only whole messages of the tool's reading
    // go, so what is left reads as it did: no greeting is made of a lone
    // header and the text that came after a removed one.
    QList<qsizetype> greetings;
    qsizetype i = m_tool ? m_tool->powerUpBytesAwaited() : 0;
    while (i < m_rx.size()) {
        if (static_cast<quint8>(m_rx.at(i)) != GreetingHeader) {
            ++i;
            continue;
        }
        if (i + 2 < m_rx.size() && static_cast<quint8>(m_rx.at(i + 1)) < 128
            && static_cast<quint8>(m_rx.at(i + 2)) < 128)
            greetings.append(i);
        i += MessageSize;
    }
    // From the back, so that the places found stay right.
    for (qsizetype k = greetings.size() - 2; k >= 0; --k)
        m_rx.remove(greetings.at(k), MessageSize);
}

void DriveLink::ScanForHeader()
{
    qsizetype n = 0;
    while (n < m_rx.size() && static_cast<quint8>(m_rx.at(n)) < 128)
        ++n;
    if (n == 0)
        return;
    m_rxText += QString::fromLatin1(m_rx.left(n));
    m_rx.remove(0, n);
    if (m_rxText.size() > RxTextLimit)
        m_rxText.remove(0, m_rxText.size() - RxTextKept);
}

void DriveLink::ScanForPacket()
{
    if (m_rx.size() < MessageSize)
        return;
    const quint8 b1 = static_cast<quint8>(m_rx.at(0));
    const quint8 b2 = static_cast<quint8>(m_rx.at(1));
    const quint8 b3 = static_cast<quint8>(m_rx.at(2));
    // A header followed too soon by another header byte is dropped, so the
    // scan picks up again at the later one.
    if (b3 >= 128) {
        m_rx.remove(0, 2);
    } else if (b2 >= 128) {
        m_rx.remove(0, 1);
    } else if (b1 >= 128) {
        m_rx.remove(0, MessageSize);
        HandleMsg(b1, b2, b3);
    }
}

DriveLink::MessageAction DriveLink::messageAction(quint8 header)
{
    struct MessageRow {
        quint8 header;
        MessageAction action;
    };
    // The drive's own messages by header.
    static const MessageRow kMessageRows[] = {
        {252, &DriveLink::onServoFault},
        {247, &DriveLink::onIgnored},
        {248, &DriveLink::onIgnored},
        {249, &DriveLink::onIgnored},
        {243, &DriveLink::onIgnored},
        {244, &DriveLink::onIgnored},
        {241, &DriveLink::onFirmwareRevision},
        {240, &DriveLink::onReflashNeeded},
        {239, &DriveLink::onFirmwareMismatch},
        {255, &DriveLink::onGreeting},
    };
    for (const MessageRow& row : kMessageRows)
        if (row.header == header)
            return row.action;
    return nullptr;
}

bool DriveLink::IsMessageHeader(quint8 byte)
{
    return messageAction(byte) != nullptr;
}

void DriveLink::HandleMsg(quint8 header, quint8 d1, quint8 d2)
{
    if (const MessageAction action = messageAction(header)) {
        runMessage({header, action, d1, d2});
        return;
    }
    // A header the table does not list empties the unread bytes. The scan
    // no longer comes here: it drops such a header alone (see
    // IsMessageHeader).
    m_rx.clear();
}

void DriveLink::runMessage(const WaitingMessage& message)
{
    // A handler may wait (the greeting's pause, a message box), and the
    // receive event runs during that wait. A message arriving then is kept
    // for later rather than handled inside the first: otherwise a burst of
    // greetings nests one wait inside the other until the stack runs out.
    // Of the messages of one kind waiting only the newest counts: the last
    // greeting names the drive that is there now, one reflash box is enough.
    if (m_handlingMessage) {
        m_waitingMessages.removeIf([&](const WaitingMessage& m) { return m.header == message.header; });
        m_waitingMessages.append(message);
        return;
    }
    m_handlingMessage = true;
    (this->*message.action)(message.d1, message.d2);
    while (!m_waitingMessages.isEmpty()) {
        const WaitingMessage next = m_waitingMessages.takeFirst();
        (this->*next.action)(next.d1, next.d2);
    }
    m_handlingMessage = false;
}

void DriveLink::onServoFault(quint8 d1, quint8 d2)
{
    if (!m_cfg.state().ClearingFault)
        emit servoFaultReported(d1 * 128 + d2);
}

void DriveLink::onIgnored(quint8, quint8) {}

void DriveLink::onFirmwareRevision(quint8 d1, quint8 d2)
{
    ProgramState& st = m_cfg.state();
    st.FirmwareVersion = FirmwareFromCode(d1);
    st.MinorRev = QString(QChar(d2));
    m_cfg.setDriveVersion(VersionText(st.FirmwareVersion) + QLatin1Char(' ') + st.MinorRev);
}

void DriveLink::showReflashBox(bool kyChip)
{
    const QString chip = kyChip ? QStringLiteral("the Ky chip") : QStringLiteral("the DSP");
    const QString loader = kyChip ? QStringLiteral("Ky") : QStringLiteral("DSP");
    m_cfg.prompt().tell(
        QStringLiteral("Firmware reflash"),
        QStringLiteral("If you just applied power to your drive and got this message, your drive is "
                       "waiting for a firmware reflash of %1.  You need to close this application, "
                       "turn off the drive, then power it back up after starting the %2 Firmware "
                       "Downloader.  If you need help with this, please telephone the factory.  "
                       "If your drive has been operating normally and you got this message, ignore it.")
            .arg(chip, loader),
        Prompt::Icon::Stop);
}

void DriveLink::onReflashNeeded(quint8, quint8)
{
    showReflashBox(false);
}

void DriveLink::onFirmwareMismatch(quint8 d1, quint8)
{
    if (d1 != 1) {
        showReflashBox(true);
        return;
    }
    m_cfg.prompt().tell(QStringLiteral("Firmware mismatch"),
                        QStringLiteral("This version of the Ky firmware requires DSP firmware 1.52 or "
                                       "later.  You must upgrade your DSP firmware before running an "
                                       "Ky Program."),
                        Prompt::Icon::Stop);
}

void DriveLink::onGreeting(quint8 firmwareCode, quint8 modelCode)
{
    ProgramState& st = m_cfg.state();
    m_port.setRThreshold(1);
    st.FirmwareVersion = FirmwareFromCode(firmwareCode);
    st.DriveModelCode = modelCode;
    const GreetingRow* found = nullptr;
    for (const GreetingRow& row : kGreetingRows)
        if (row.modelCode == modelCode)
            found = &row;
    if (!found) {
        m_cfg.setDriveVersion(QString());
        return;
    }
    WriteText("QT");
    m_cfg.prompt().beep();
    if (found->pause == GreetingPause::BeforeSelect)
        WaitSeconds(0.1);
    selectModelRow(found->modelRow);
    if (found->pause == GreetingPause::AfterSelect)
        WaitSeconds(0.1);
    m_cfg.setDriveVersion(VersionText(st.FirmwareVersion));
}

DriveLink::Exchange::Exchange(DriveLink& link) : m_link(link)
{
    if (m_link.m_exchangeDepth < 0) {
        m_link.m_exchangeDepth = WaitDepth();
        m_granted = m_outermost = true;
        m_link.discardWaiting();
    } else {
        m_granted = WaitDepth() == m_link.m_exchangeDepth;
    }
}

DriveLink::Exchange::~Exchange()
{
    if (m_outermost)
        m_link.m_exchangeDepth = -1;
}
