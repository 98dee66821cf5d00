#pragma once

#include "Configurator.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class DriveTool;
class SerialPort;

// The link to the drive: finding and moving the port, sending, and the one
// receive path that splits what the drive sends into reply text (RxText) and
// the 3-byte messages the drive sends by itself (power-up greeting, servo
// fault, firmware notices). The queries and the transfers build on it.
class DriveLink : public QObject {
    Q_OBJECT
public:
    DriveLink(Configurator& cfg, SerialPort& port, QObject* parent = nullptr);
    ~DriveLink() override;

    // The firmware version a drive reports as a code (1 + code / 100), and
    // how the version label shows it ("1.04").
    static float FirmwareFromCode(int code);
    static QString VersionText(float firmware);

    Configurator& configurator() { return m_cfg; }
    SerialPort& port() { return m_port; }

    // Opens the first of COM1..COM8 that opens, telling the user about each
    // that does not. Returns the COM number opened, 0 when none.
    int StartComm();
    // The port list's row was selected (connected to Configurator::commRowSelected).
    // The row of the port in use does nothing, except that the user's own
    // pick of it opens the port again when it is closed.
    void CommList_Click(int row, Configurator::RowPick pick);

    // Send when the port is open; else nothing.
    void WriteByte(quint8 b);
    void Write2Bytes(quint8 b1, quint8 b2);
    void WriteText(const QByteArray& text);

    // The receive event (connected to the port's OnComm).
    void Comm1_OnComm();
    // The steps of the receive path over the unread bytes.
    void ScanForHeader();
    void ScanForPacket();
    void HandleMsg(quint8 header, quint8 d1, quint8 d2);
    // The headers of the drive's own messages (HandleMsg's table). Any
    // other byte of 128 and more is noise: it begins no message, so it
    // neither takes the two bytes behind it nor empties what follows.
    static bool IsMessageHeader(quint8 byte);

    // Before a command whose reply is read from the port itself (a block
    // read at threshold 0, the download's answer at threshold 3): what
    // waits is discarded as at an exchange's start; then, when bytes came
    // lately, the line is let fall quiet for QuietSeconds, and a drive
    // message begun is given up to MessageRestSeconds (in all) for its rest,
    // so that a message right behind the last answer goes the receive path's
    // way (the fault window opens, the greeting is answered) instead of
    // being read as the reply's first bytes. A header whose rest does not
    // come by then is noise.
    void discardBeforeReply();
    // At 9600 bit/s the bytes of a message follow each other within 1 ms and
    // a message right behind an answer within a few; through a USB adapter's
    // buffer, up to its 16 ms latency later.
    static constexpr double QuietSeconds = 0.03;
    // A drive or adapter that holds its bytes back holds the reply behind
    // them as well, so waiting for a message's rest costs the command no
    // more than its reply would take anyway. A drive that never falls quiet
    // is given up on after as long.
    static constexpr double MessageRestSeconds = 0.5;

    // Selects a row of the model list as a click on it would: choosing the
    // row already selected changes nothing.
    void selectModelRow(int row);

    // The reply text the exchanges poll and cut from the front. Only the
    // newest part is kept (at most 64 K characters) when nobody takes it.
    QString& RxText() { return m_rxText; }
    // The received bytes not yet scanned or handed to a tool, in arrival
    // order. At most UnreadLimit of them are kept: when more wait, the
    // oldest go.
    static constexpr qsizetype UnreadLimit = 4096;
    const QByteArray& unreadBytes() const { return m_rx; }
    // Empties the unread bytes and the reply text (start-up).
    void ClearReceived();

    // Terminal mode: the tool that sets it gets every received byte through
    // its ProcessChar until it leaves; TerminalMode in the program state
    // follows. Leaving by a tool that does not hold it changes nothing.
    void enterTerminalMode(DriveTool& tool);
    void leaveTerminalMode(DriveTool& tool);
    DriveTool* terminalTool() const { return m_tool; }

    // One drive exchange at a time. A scope that is not granted means an
    // exchange is already waiting and this request came from an event
    // handled inside its wait: the request is to be ignored. Calls made
    // directly by the running exchange are granted. An exchange that starts
    // throws away the reply text that was waiting unread (in the port and
    // not yet scanned), so what a tool left behind is not taken for its
    // reply. Drive messages among those bytes are not thrown away: a whole
    // one is handled there and then, and a begun one stays with the receive
    // path, which handles it when its rest arrives, whenever that is.
    class Exchange {
    public:
        explicit Exchange(DriveLink& link);
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;
        explicit operator bool() const { return m_granted; }

    private:
        DriveLink& m_link;
        bool m_granted = false;
        bool m_outermost = false;
    };
    bool exchangeRunning() const { return m_exchangeDepth >= 0; }

signals:
    // Header 252: the drive reports a servo fault with its status word
    // (not raised while ClearingFault is set).
    void servoFaultReported(int statusWord);

private:
    using MessageAction = void (DriveLink::*)(quint8, quint8);
    struct WaitingMessage {
        quint8 header;
        MessageAction action;
        quint8 d1;
        quint8 d2;
    };

    // Scans the unread bytes (normal mode): text ahead of a header goes to
    // the reply text, or away when it is stale; drive messages are handled;
    // only a header with fewer than two bytes behind it stays, to wait.
    enum class StaleText { Keep, Drop };
    void scanUnread(StaleText text);
    // Terminal mode: drops every complete greeting among the unread bytes
    // but the newest, taking the bytes as the tool will (header 255 and
    // the two bytes behind it, whatever they are), so that no greeting is
    // made of what is left.
    void keepNewestGreeting();
    void runMessage(const WaitingMessage& message);
    // What a header's message does; nullptr for a header the drive never
    // sends.
    static MessageAction messageAction(quint8 header);
    bool openPort(int portNumber, int* errorNumber);
    // Takes what the port holds into the unread bytes; the count taken.
    qsizetype takeInput();
    // How many data bytes a drive message begun among the unread bytes
    // still lacks (0 when none is begun). Normal mode, after a scan.
    qsizetype missingMessageBytes() const;
    // Throws away the reply text that waits unread; drive messages go the
    // receive path's way.
    void discardWaiting();
    // The port was closed: what it had begun will never be completed.
    void forgetUnread();

    // What the drive's own messages do, one per kind of header.
    void onServoFault(quint8 d1, quint8 d2);
    void onIgnored(quint8 d1, quint8 d2);
    void onFirmwareRevision(quint8 d1, quint8 d2);
    void onReflashNeeded(quint8 d1, quint8 d2);
    void onFirmwareMismatch(quint8 d1, quint8 d2);
    void onGreeting(quint8 d1, quint8 d2);
    void showReflashBox(bool kyChip);

    Configurator& m_cfg;
    SerialPort& m_port;
    QByteArray m_rx;
    QString m_rxText;
    DriveTool* m_tool = nullptr;
    QElapsedTimer m_sinceTaken;  // since bytes were last taken off the port
    int m_exchangeDepth = -1;  // WaitDepth() when the running exchange began
    bool m_handlingMessage = false;
    // Terminal mode: a loop that hands the waiting bytes to the tool.
    struct Feeder {
        int yieldDepth;              // WaitDepth() inside its yield after a byte
        bool inTool = false;         // the tool is handling a byte
        bool arrivedInTool = false;  // and bytes arrived meanwhile
    };
    Feeder* m_feeder = nullptr;      // the innermost one running
    // Drive messages that arrived while another was being handled, in
    // arrival order, the newest of each kind only.
    QList<WaitingMessage> m_waitingMessages;
};
