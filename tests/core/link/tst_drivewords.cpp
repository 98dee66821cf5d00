// The drive's own words around the program's exchanges: a drive message
// begun when the user presses Upload or Download, whatever becomes of its
// rest; a fault message right behind the minor-revision answer; an identify
// answer naming a drive of another family; the download's answer sharing
// its reads with a drive message or following a stray byte; and a burst of
// greetings with stray header bytes in terminal mode. The message is always
// handled (the fault window opens, the greeting is answered), the exchange
// always ends with its work done or with a message, and no byte of a
// message is taken for a reply or the other way round.
//
// Every table runs over the in-memory port and over a pseudo-terminal, with
// the drive writing each reply whole and paced like a 9600-baud line, a
// byte at a time.

#include "DriveImage.h"
#include "DriveTool.h"
#include "FaultWatch.h"
#include "ImageWithSteps.h"
#include "LinkRig.h"
#include "PtyLinkRig.h"
#include "RigLines.h"
#include "TmxText.h"
#include "Wait.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray B(std::initializer_list<int> v)
{
    return LinkRig::bytes(v);
}

const QByteArray kFault = B({252, 0, 1});     // alarm word 1: motor stalled (opens the fault window)
const QByteArray kGreeting = B({255, 4, 42});  // firmware 1.04, model row 1
// What the drive answers to "C" in these tests: firmware 1.07, so that what
// the identify stored is told apart from what a greeting stored.
constexpr int DriveFirmware = 7;
constexpr int ImageSteps = 12800;

// A drive of model row 1 holding an image of its own, and the program ready
// to upload from it or download to it.
template <class Rig>
void setUp(Rig& rig, int bytesPerSecond)
{
    rig.cfg.selectModel(1);
    rig.cfg.state().InertiaSet = true;
    rig.cfg.state().SettingsChanged = false;
    rig.drive.image = ImageWithSteps(ImageSteps);
    rig.drive.firmwareCode = DriveFirmware;
    rig.drive.lineBytesPerSecond = bytesPerSecond;
}

// The upload or download went through: the settings are the drive's image,
// or the drive took the program's; either way they count as saved.
template <class Rig>
void verifyTransferred(Rig& rig, bool upload, int downloadsBefore = 0)
{
    if (upload)
        QCOMPARE(rig.cfg.settings().StepsPerRev, ImageSteps);
    else
        QCOMPARE(rig.drive.downloadsTaken, downloadsBefore + 1);
    QVERIFY(!rig.cfg.state().SettingsChanged);
    QCOMPARE(rig.port.RThreshold(), 1);
}

// The identity the drive gave when asked.
template <class Rig>
void verifyIdentity(Rig& rig)
{
    QCOMPARE(rig.cfg.state().FirmwareVersion, 1.07f);
    QCOMPARE(rig.cfg.state().DriveModelCode, 42);
    QCOMPARE(rig.cfg.modelIndex(), 1);
    QCOMPARE(rig.cfg.driveVersion(), QStringLiteral("1.07 k"));
}

// A tool that records what it is handed and waits a moment over each byte,
// so that bytes arrive while it is busy; it takes greetings as the real
// tools do (header 255 and the two bytes behind it, whatever they are).
struct SlowTool : DriveTool {
    QByteArray chars;
    PowerUpCapture capture;
    void ProcessChar(char c) override
    {
        chars.append(c);
        capture.feed(c);
        WaitSeconds(0.002);
    }
    int powerUpBytesAwaited() const override { return capture.awaited(); }
};

// A byte stream as a tool takes it: the text bytes, and the 3-byte
// messages (header 255 and the two bytes behind it, whatever they are).
struct ToolReading {
    QByteArray text;
    QList<QByteArray> messages;
};

ToolReading ReadAsTool(const QByteArray& bytes)
{
    ToolReading r;
    for (qsizetype i = 0; i < bytes.size();) {
        if (static_cast<quint8>(bytes[i]) == 255 && i + 2 < bytes.size()) {
            r.messages << bytes.mid(i, 3);
            i += 3;
        } else {
            r.text.append(bytes[i++]);
        }
    }
    return r;
}

bool IsGreeting(const QByteArray& m)
{
    return static_cast<quint8>(m[1]) < 128 && static_cast<quint8>(m[2]) < 128;
}

}  // namespace

class TestDriveWords : public QObject {
    Q_OBJECT
private slots:
    void messageBegunAtStart_data();
    void messageBegunAtStart();
    void messageBehindRevision_data();
    void messageBehindRevision();
    void modelOutsideFamily_data();
    void modelOutsideFamily();
    void downloadAnswer_data();
    void downloadAnswer();
    void greetingBurstWithStrayHeaders_data();
    void greetingBurstWithStrayHeaders();
};

void TestDriveWords::messageBegunAtStart_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("restMs");  // after the press; -1: when the drive gets "S"

    for (const RigLine& line : kRigLines)
        for (const bool upload : {true, false})
            for (const auto& [name, message] : {std::pair{"fault", kFault}, std::pair{"greeting", kGreeting}})
                for (const int rest : {0, 10, 40, 200, 1500, -1})
                    QTest::addRow("%s %s: %s, %s, rest %s", line.port, line.name, upload ? "Upload" : "Download",
                                  name, rest < 0 ? "after S" : qPrintable(QStringLiteral("%1 ms").arg(rest)))
                        << line.port << line.bytesPerSecond << upload << message << rest;
}

void TestDriveWords::messageBegunAtStart()
{
    // The drive's message has begun when the user presses the button: its
    // first two bytes are with the receive path, its last one is held back
    // on the line, and everything the drive says after it waits behind it.
    QFETCH(QString, port);
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, upload);
    QFETCH(QByteArray, message);
    QFETCH(int, restMs);
    OnRig(port, [&](auto& rig) {
        FaultWatch watch(rig.link);
        QSignalSpy shows(&watch, &FaultWatch::showRequested);
        setUp(rig, bytesPerSecond);
        rig.drive.holdLineAfter(message.left(2));
        rig.drive.send(message);
        QTRY_COMPARE_WITH_TIMEOUT(rig.link.unreadBytes(), message.left(2), 3000);
        QVERIFY(rig.drive.lineHeld());
        if (restMs < 0) {
            rig.drive.whenReceived = [&rig](char c) {
                if (c == 'S')
                    rig.drive.releaseLine();
            };
        } else {
            QTimer::singleShot(restMs, &rig.drive, [&rig] { rig.drive.releaseLine(); });
        }

        const bool done = upload ? rig.transfer.Upload_Click() : rig.transfer.Download_Click();
        // A rest later than the identify's 0.5 s holds the answer back as
        // long: the drive does not answer in time, and the user is told.
        const bool late = restMs > 500;
        QCOMPARE(done, !late);
        const QString noAnswer = upload ? QStringLiteral("Communication Error") : QStringLiteral("CheckDrive 0");
        QCOMPARE(rig.prompt.titles(), late ? QStringList{noAnswer} : QStringList());

        // The drive's message was handled all the same, once.
        const bool fault = message == kFault;
        if (fault)
            QTRY_COMPARE_WITH_TIMEOUT(shows.size(), 1, 5000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(rig.drive.received.count("QT"), 1, 5000);
        QTest::qWait(30);
        QCOMPARE(shows.size(), fault ? 1 : 0);
        QCOMPARE(rig.prompt.beeps, fault ? 0 : 1);
        QVERIFY(rig.link.unreadBytes().isEmpty());
        if (!late) {
            verifyIdentity(rig);
            verifyTransferred(rig, upload);
        } else if (!fault) {
            // The greeting is all the drive said about itself.
            QCOMPARE(rig.cfg.state().FirmwareVersion, 1.04f);
            QCOMPARE(rig.cfg.state().DriveModelCode, 42);
            QCOMPARE(rig.cfg.modelIndex(), 1);
        }
    });
}

void TestDriveWords::messageBehindRevision_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("lateMs");  // its last byte held back; -1: whole

    for (const RigLine& line : kRigLines)
        for (const bool upload : {true, false})
            for (const auto& [name, message] : {std::pair{"fault", kFault}, std::pair{"greeting", kGreeting}})
                for (const int late : {-1, 10, 40, 200})
                    QTest::addRow("%s %s: %s, %s %s", line.port, line.name, upload ? "Upload" : "Download", name,
                                  late < 0 ? "whole" : qPrintable(QStringLiteral("last byte %1 ms late").arg(late)))
                        << line.port << line.bytesPerSecond << upload << message << late;
}

void TestDriveWords::messageBehindRevision()
{
    // The drive reports a fault, or greets, right behind its answer to the
    // minor-revision query, just before the upload's "u" or the download's
    // "d": what it says goes the receive path's way, not into the image or
    // the download's answer.
    QFETCH(QString, port);
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, upload);
    QFETCH(QByteArray, message);
    QFETCH(int, lateMs);
    OnRig(port, [&](auto& rig) {
        FaultWatch watch(rig.link);
        QSignalSpy shows(&watch, &FaultWatch::showRequested);
        setUp(rig, bytesPerSecond);
        rig.drive.behindRevision = message;
        if (lateMs >= 0)
            rig.drive.holdLineAfter(message.left(2), lateMs);

        const bool done = upload ? rig.transfer.Upload_Click() : rig.transfer.Download_Click();
        QCOMPARE(rig.prompt.titles(), QStringList());
        QVERIFY(done);
        verifyTransferred(rig, upload);
        const bool fault = message == kFault;
        if (fault)
            QTRY_COMPARE_WITH_TIMEOUT(shows.size(), 1, 5000);
        QTest::qWait(30);
        QCOMPARE(shows.size(), fault ? 1 : 0);
        QCOMPARE(rig.prompt.beeps, fault ? 0 : 1);
        // A greeting is answered before the transfer's command goes out.
        const qsizetype command = rig.drive.received.indexOf(upload ? 'u' : 'd');
        QVERIFY(command > 0);
        QCOMPARE(rig.drive.received.left(command).count("QT"), fault ? 0 : 1);
        if (fault || upload) {
            // The upload identifies the drive once more at its end.
            verifyIdentity(rig);
        } else if (bytesPerSecond == 0 && lateMs < 0) {
            // In the same read as the revision answer: handled inside the
            // identify, whose answer the download then stores again (Part
            // 1.106, DoDownload step 3).
            QCOMPARE(rig.cfg.state().FirmwareVersion, 1.07f);
            QCOMPARE(rig.cfg.modelIndex(), 1);
        } else {
            // The greeting came after the identify: it has the last word.
            QCOMPARE(rig.cfg.state().FirmwareVersion, 1.04f);
            QCOMPARE(rig.cfg.driveVersion(), QStringLiteral("1.04"));
            QCOMPARE(rig.cfg.modelIndex(), 1);
        }
        QVERIFY(rig.link.unreadBytes().isEmpty());
    });
}

void TestDriveWords::modelOutsideFamily_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");  // the version label afterwards
    for (const RigLine& line : kRigLines) {
        QTest::addRow("%s %s: Upload", line.port, line.name)
            << line.port << line.bytesPerSecond << true << "Communication Error" << "";
        QTest::addRow("%s %s: Download", line.port, line.name)
            << line.port << line.bytesPerSecond << false << "CheckDrive 0" << "1.07 k";
    }
}

void TestDriveWords::modelOutsideFamily()
{
    // A drive of another family (model code 35) answers the identify: the
    // user learns why nothing more happens, and the firmware and model
    // code the drive gave are kept.
    QFETCH(QString, port);
    QFETCH(int, bytesPerSecond);
    QFETCH(bool, upload);
    QFETCH(QString, title);
    QFETCH(QString, label);
    OnRig(port, [&](auto& rig) {
        setUp(rig, bytesPerSecond);
        rig.drive.modelCode = 35;
        rig.cfg.setDriveVersion(QStringLiteral("old"));
        const int steps = rig.cfg.settings().StepsPerRev;

        QVERIFY(!(upload ? rig.transfer.Upload_Click() : rig.transfer.Download_Click()));
        QCOMPARE(rig.prompt.titles(), QStringList{title});
        QCOMPARE(rig.prompt.messages[0].text,
                 QStringLiteral("The drive on this port is not a KORV4 drive (it reports model code 35).  Is the "
                                "right drive connected to this port?"));
        QCOMPARE(rig.prompt.messages[0].icon, Prompt::Icon::Question);
        QCOMPARE(rig.cfg.state().FirmwareVersion, 1.07f);
        QCOMPARE(rig.cfg.state().DriveModelCode, 35);
        QCOMPARE(rig.cfg.driveVersion(), label);
        QCOMPARE(rig.cfg.modelIndex(), 1);
        QCOMPARE(rig.cfg.settings().StepsPerRev, steps);
        QCOMPARE(rig.drive.downloadsTaken, 0);
        QVERIFY(!rig.drive.received.contains('u'));
        QVERIFY(!rig.drive.received.contains('d'));
    });
}

namespace {
enum class Answer { GreetingThenAckWithFault, AckWithFaultInPort, AckAfterStrayHeader, StaleText };
}  // namespace
Q_DECLARE_METATYPE(Answer)

void TestDriveWords::downloadAnswer_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("fault");  // the fault window is to open
    QTest::addColumn<int>("beeps");
    const struct {
        const char* name;
        Answer answer;
        bool fault;
        int beeps;
    } shapes[] = {
        {"greeting, then ACK and a fault's header in one read", Answer::GreetingThenAckWithFault, true, 1},
        {"ACK and a fault's header together in the port", Answer::AckWithFaultInPort, true, 0},
        {"stray 94 behind the revision, ACK as 06 00, then C3 00 01", Answer::AckAfterStrayHeader, false, 0},
        {"stale reply text before the download", Answer::StaleText, false, 0},
    };
    for (const RigLine& line : kRigLines)
        for (const auto& s : shapes)
            QTest::addRow("%s %s: %s", line.port, line.name, s.name)
                << line.port << line.bytesPerSecond << s.answer << s.fault << s.beeps;
}

void TestDriveWords::downloadAnswer()
{
    // The drive takes the image and says so (ACK); what comes with its
    // answer, or was left before it, changes nothing about that.
    QFETCH(QString, port);
    QFETCH(int, bytesPerSecond);
    QFETCH(Answer, answer);
    QFETCH(bool, fault);
    QFETCH(int, beeps);
    OnRig(port, [&](auto& rig) {
        FaultWatch watch(rig.link);
        QSignalSpy shows(&watch, &FaultWatch::showRequested);
        setUp(rig, bytesPerSecond);
        rig.cfg.state().SettingsChanged = true;
        switch (answer) {
        case Answer::GreetingThenAckWithFault:
            // The greeting puts the threshold back to 1; the ACK then comes
            // with the first byte of a fault whose rest is held back longer
            // than the download waits for its answer.
            rig.drive.beforeAck = kGreeting;
            rig.drive.afterAck = kFault;
            rig.drive.holdLineAfter(B({6, 252}), 1500);
            break;
        case Answer::AckWithFaultInPort:
            // Two bytes at threshold 3: both stay in the port.
            rig.drive.afterAck = kFault;
            rig.drive.holdLineAfter(B({6, 252}), 300);
            break;
        case Answer::AckAfterStrayHeader:
            rig.drive.behindRevision = B({0x94});
            rig.drive.afterAck = B({0, 0xC3, 0, 1});
            rig.drive.holdLineAfter(B({6, 0}), 20);
            break;
        case Answer::StaleText:
            rig.drive.behindRevision = "Z";
            break;
        }

        const bool done = rig.transfer.Download_Click();
        QCOMPARE(rig.prompt.titles(), QStringList());
        QVERIFY(done);
        if (beeps > 0) {
            // The greeting came after the identify: it has the last word.
            QCOMPARE(rig.cfg.state().FirmwareVersion, 1.04f);
            QCOMPARE(rig.cfg.driveVersion(), QStringLiteral("1.04"));
        } else {
            verifyIdentity(rig);
        }
        verifyTransferred(rig, false);
        if (fault)
            QTRY_COMPARE_WITH_TIMEOUT(shows.size(), 1, 5000);
        QTest::qWait(400);
        QCOMPARE(shows.size(), fault ? 1 : 0);
        QCOMPARE(rig.prompt.beeps, beeps);
        const qsizetype d = rig.drive.received.indexOf('d');
        QCOMPARE(rig.drive.received.mid(d + 1 + DriveImageSize), beeps > 0 ? QByteArray("QT") : QByteArray());
        QVERIFY(rig.link.unreadBytes().isEmpty());
    });
}

void TestDriveWords::greetingBurstWithStrayHeaders_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("bytesPerSecond");
    QTest::addColumn<int>("seed");
    for (const RigLine& line : kRigLines)
        for (const int seed : {1, 2, 3})
            QTest::addRow("%s %s: %d", line.port, line.name, seed) << line.port << line.bytesPerSecond << seed;
}

void TestDriveWords::greetingBurstWithStrayHeaders()
{
    // Terminal mode, a tool slower than the line: text, bursts of greetings
    // and lone header bytes 255 between them. Of the greetings that come
    // while the tool is busy only the newest counts; the tool still gets
    // every other byte, read as it reads them.
    QFETCH(QString, port);
    QFETCH(int, bytesPerSecond);
    QFETCH(int, seed);
    OnRig(port, [&](auto& rig) {
        QRandomGenerator rng(static_cast<quint32>(seed));
        QByteArray stream;
        while (stream.size() < 600) {
            switch (rng.bounded(3)) {
            case 0:
                for (int n = rng.bounded(1, 5); n > 0; --n)
                    stream.append(static_cast<char>('A' + rng.bounded(26)));
                break;
            case 1:
                stream.append(static_cast<char>(255));
                break;
            default:
                for (int n = rng.bounded(1, 5); n > 0; --n)
                    stream += B({255, rng.bounded(1, 100), 41 + rng.bounded(6)});
                break;
            }
        }
        stream += B({255, 99, 45}) + "END";
        SlowTool tool;
        rig.link.enterTerminalMode(tool);
        rig.drive.lineBytesPerSecond = bytesPerSecond;
        if (bytesPerSecond > 0)
            rig.drive.send(stream);
        else
            rig.drive.sendPaced(stream, 16, 2);
        QTRY_VERIFY_WITH_TIMEOUT(tool.chars.endsWith("END"), 20000);
        QTest::qWait(20);
        rig.link.leaveTerminalMode(tool);

        const ToolReading sent = ReadAsTool(stream);
        const ToolReading got = ReadAsTool(tool.chars);
        qInfo("%lld of %lld bytes reached the tool", static_cast<long long>(tool.chars.size()),
              static_cast<long long>(stream.size()));
        QCOMPARE(got.text, sent.text);
        // Only greetings went, whole, and never the newest.
        QList<QByteArray> sentOthers, gotOthers;
        for (const QByteArray& m : sent.messages)
            if (!IsGreeting(m))
                sentOthers << m;
        for (const QByteArray& m : got.messages)
            if (!IsGreeting(m))
                gotOthers << m;
        QCOMPARE(gotOthers, sentOthers);
        qsizetype at = 0;
        for (const QByteArray& m : got.messages) {
            at = sent.messages.indexOf(m, at);
            QVERIFY(at >= 0);
            ++at;
        }
        QCOMPARE(got.messages.last(), sent.messages.last());
    });
}

QTEST_GUILESS_MAIN(TestDriveWords)
#include "tst_drivewords.moc"
