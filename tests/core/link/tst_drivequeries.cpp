/*
 * Drives the DriveQueries calls (CheckDrive, SilentCheckDrive, DriveStillThere, GetServoStatus,
 * HexValue) against the simulated drive, port, config and prompt in LinkRig, checking each call's
 * return value and its side effects. Each data-driven test sets how the simulated drive behaves,
 * makes one query, and then checks the config fields, the prompt messages, the bytes the drive
 * received and the reply text left over. The last tests check that an exchange discards bytes left
 * from earlier traffic, that a query started from an event while another exchange is waiting
 * returns empty, and that a query made while holding a DriveLink::Exchange still runs.
 */
#include "LinkRig.h"
#include "Wait.h"

#include <QSignalSpy>
#include <QtTest>

class TestDriveQueries : public QObject {
    Q_OBJECT
private slots:
    void checkDrive_data();
    void checkDrive();
    void silentCheckDrive_data();
    void silentCheckDrive();
    void driveStillThere_data();
    void driveStillThere();
    void servoStatus_data();
    void servoStatus();
    void hexValue_data();
    void hexValue();
    void staleBytesAreNotTheReply_data();
    void staleBytesAreNotTheReply();
    void queryFromEventInsideAnotherIsIgnored();
    void nestedCallOfTheRunningExchangeIsGranted();
};

void TestDriveQueries::checkDrive_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("revision");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("title");

    // The expected result is the firmware byte followed by the model byte, so firmware 4 and model
    // 42 give "\x04\x2A" (0x2A is 42). The row is the model's index in the config, with 44 giving
    // 3 and 42 giving 1, and the version "1.04 k" is built from firmware 4 and revision "k".
    QTest::newRow("model 44") << 4 << 44 << false << true << QString::fromLatin1("\x04\x2C") << 3 << "1.04 k" << "";
    QTest::newRow("model 42") << 4 << 42 << false << true << QString::fromLatin1("\x04\x2A") << 1 << "1.04 k" << "";
    QTest::newRow("no revision reply") << 4 << 42 << false << false << QString::fromLatin1("\x04\x2A") << 1 << "1.04" << "";
    // Model 35 still writes the version, but CheckDrive returns empty and leaves the model index
    // at -1.
    QTest::newRow("other family") << 4 << 35 << false << true << "" << -1 << "1.04 k" << "";
    // A silent drive makes CheckDrive show one Question prompt titled "CheckDrive 0" and leave the
    // version empty.
    QTest::newRow("no answer") << 4 << 42 << true << true << "" << -1 << "" << "CheckDrive 0";
}

void TestDriveQueries::checkDrive()
{
    QFETCH(int, firmware);
    QFETCH(int, model);
    QFETCH(bool, silent);
    QFETCH(bool, revision);
    LinkRig rig;
    rig.drive.firmwareCode = firmware;
    rig.drive.modelCode = model;
    rig.drive.silent = silent;
    rig.drive.answersRevision = revision;
    // Text put in the reply buffer before the query must be gone afterwards, which shows that the
    // exchange clears what was waiting.
    rig.link.RxText() = QStringLiteral("stale");

    QTEST(rig.queries.CheckDrive(), "result");
    QTEST(rig.cfg.modelIndex(), "row");
    QTEST(rig.cfg.driveVersion(), "version");
    QFETCH(QString, title);
    // With an empty title the prompt must have shown nothing at all, not even an empty-titled
    // message.
    QCOMPARE(rig.prompt.titles(), title.isEmpty() ? QStringList() : QStringList{title});
    if (!title.isEmpty()) {
        QCOMPARE(rig.prompt.messages[0].icon, Prompt::Icon::Question);
        QCOMPARE(rig.prompt.messages[0].text,
                 QStringLiteral("The drive is not responding.  Is it connected to the right port and turned on?"));
    }
    QVERIFY(rig.link.RxText().isEmpty());
    if (!silent) {
        QCOMPARE(rig.cfg.state().FirmwareVersion, 1.04f);
        QCOMPARE(rig.cfg.state().DriveModelCode, model);
        // "C" plus the two bytes after it are everything the drive receives, so CheckDrive sends
        // its command and the revision query and nothing else.
        QCOMPARE(rig.drive.received, QByteArray("C") + LinkRig::bytes({121, 142}));
    }
    if (revision && !silent)
        QCOMPARE(rig.cfg.state().MinorRev, QStringLiteral("k"));
}

void TestDriveQueries::silentCheckDrive_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("title");

    // A listed model still leaves "untouched" as the version, so SilentCheckDrive never writes the
    // version for a drive it recognises.
    QTest::newRow("listed model") << 45 << false << true << "untouched" << "";
    // Model 35 gets no identification from SilentCheckDrive, and its version comes back empty.
    QTest::newRow("other family") << 35 << false << false << "" << "";
    // Even the silent variant shows a "Communication Error" prompt when the drive gives no answer.
    QTest::newRow("no answer") << 45 << true << false << "untouched" << "Communication Error";
}

void TestDriveQueries::silentCheckDrive()
{
    QFETCH(int, model);
    QFETCH(bool, silent);
    QFETCH(bool, identified);
    LinkRig rig;
    rig.drive.modelCode = model;
    rig.drive.silent = silent;
    rig.cfg.setDriveVersion(QStringLiteral("untouched"));

    // SilentCheckDrive reports success as a non-empty return, and unlike CheckDrive it never sets
    // the model index.
    QCOMPARE(!rig.queries.SilentCheckDrive().isEmpty(), identified);
    QTEST(rig.cfg.driveVersion(), "version");
    QFETCH(QString, title);
    QCOMPARE(rig.prompt.titles(), title.isEmpty() ? QStringList() : QStringList{title});
    QCOMPARE(rig.cfg.modelIndex(), -1);
    QCOMPARE(rig.drive.received, QByteArray("C"));  // no revision query
}

void TestDriveQueries::driveStillThere_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("waiting");  // reply text already there
    QTest::addColumn<bool>("there");

    // Codes 9, 18, 30, 35, 40, 109 and 118 count as the drive still being there, and the next
    // loop's codes do not.
    for (int code : {9, 18, 30, 35, 40, 109, 118})
        QTest::newRow(qPrintable(QStringLiteral("code %1").arg(code))) << code << false << "" << true;
    for (int code : {29, 41, 43, 46, 110})
        QTest::newRow(qPrintable(QStringLiteral("code %1").arg(code))) << code << false << "" << false;
    // No answer gives false without any prompt, unlike CheckDrive, which prompts when the drive is
    // silent.
    QTest::newRow("no answer") << 35 << true << "" << false;
    // Text that waited is the start of the reply: the firmware byte becomes
    // the model code (4: not a start-up model).
    QTest::newRow("text waiting") << 35 << false << QString::fromLatin1("\x04") << false;
}

void TestDriveQueries::driveStillThere()
{
    QFETCH(int, model);
    QFETCH(bool, silent);
    QFETCH(QString, waiting);
    LinkRig rig;
    rig.drive.modelCode = model;
    rig.drive.silent = silent;
    rig.link.RxText() = waiting;
    // DriveStillThere never prompts and never touches the model index, whatever the outcome.
    QTEST(rig.queries.DriveStillThere(), "there");
    QVERIFY(rig.prompt.messages.isEmpty());
    QCOMPARE(rig.cfg.modelIndex(), -1);
}

void TestDriveQueries::servoStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("result");

    QTest::newRow("0200") << 0x0200 << false << 512;
    // The status is read as a signed 16-bit value, so 0x8001 becomes -32767 and 0xFFFF cannot be
    // told apart from a missing answer.
    QTest::newRow("8001") << 0x8001 << false << -32767;
    QTest::newRow("FFFF is -1 like no answer") << 0xFFFF << false << -1;
    QTest::newRow("no answer") << 0 << true << -1;
}

void TestDriveQueries::servoStatus()
{
    QFETCH(int, status);
    QFETCH(bool, silent);
    LinkRig rig;
    rig.drive.servoStatus = status;
    rig.drive.silent = silent;
    QTEST(rig.queries.GetServoStatus(), "result");
    QCOMPARE(rig.drive.received, LinkRig::bytes({121, 128}));
    QVERIFY(rig.link.RxText().isEmpty());

    // With a link built closed, GetServoStatus returns 0 at once and sends nothing to the drive.
    LinkRig closed(false);
    QCOMPARE(closed.queries.GetServoStatus(), 0);
    QVERIFY(closed.drive.received.isEmpty());
}

void TestDriveQueries::hexValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("6B") << "6B" << 107;
    QTest::newRow("006b") << "006b" << 107;
    QTest::newRow("7FFF") << "7FFF" << 32767;
    // Four-digit values are sign-extended from 16 bits, so "8000" gives -32768 and "FFFE" gives
    // -2.
    QTest::newRow("8000") << "8000" << -32768;
    QTest::newRow("FFFE") << "FFFE" << -2;
    // Parsing stops at the first non-hex character, so "1G2" reads only "1", and text with no
    // leading digit gives 0.
    QTest::newRow("stops at a non-digit") << "1G2" << 1;
    QTest::newRow("no digits") << "xyz" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestDriveQueries::hexValue()
{
    QFETCH(QString, text);
    QTEST(DriveQueries::HexValue(text), "value");
}

namespace {
// Where the bytes that wait before an exchange are.
enum class Stale { ToolBacklog, HalfMessage, InPort };
}  // namespace
// Registers the local enum so that it can be a QTest data column.
Q_DECLARE_METATYPE(Stale)

void TestDriveQueries::staleBytesAreNotTheReply_data()
{
    QTest::addColumn<QByteArray>("stale");
    QTest::addColumn<Stale>("where");
    QTest::addColumn<bool>("servo");  // the servo status query, else CheckDrive
    QTest::addColumn<QByteArray>("rest");  // of a begun message, sent ahead of the answer
    QTest::addColumn<int>("beeps");        // a greeting answered
    QTest::addColumn<int>("faults");       // a fault reported

    // What a tool left behind when it closed with bytes still unread.
    QTest::newRow("tool's backlog") << QByteArray("AL=0000\rIV=0\rAL=00") << Stale::ToolBacklog << false
                                    << QByteArray() << 0 << 0;
    // A begun status message, "IS=1011", must not be taken as the servo query's answer.
    QTest::newRow("tool's backlog, servo status") << QByteArray("IS=1011\r") << Stale::ToolBacklog << true
                                                  << QByteArray() << 0 << 0;
    // Stale text and the start of a drive message: the text goes, the
    // message stays with the receive path, and the rest the drive sends of
    // it (ahead of its answer) completes it.
    QTest::newRow("half a message") << LinkRig::bytes({'x', 255}) << Stale::HalfMessage << false
                                    << LinkRig::bytes({4, 42}) << 1 << 0;
    // Header byte 252 together with byte 3 and the later byte 1 form a complete message that
    // reports a fault, so one servoFaultReported signal is expected.
    QTest::newRow("half a message, servo status") << LinkRig::bytes({'x', 252, 3}) << Stale::HalfMessage << true
                                                  << LinkRig::bytes({1}) << 0 << 1;
    // Noise: a header the drive never sends, and nothing follows it.
    QTest::newRow("unlisted header") << LinkRig::bytes({'x', 148}) << Stale::HalfMessage << false << QByteArray()
                                     << 0 << 0;
    // Left in the port by a polled read.
    QTest::newRow("left in the port") << QByteArray("late") << Stale::InPort << false << QByteArray() << 0 << 0;
}

void TestDriveQueries::staleBytesAreNotTheReply()
{
    // An exchange that starts throws away what was waiting: its reply is
    // read from what the drive sends after the command.
    QFETCH(QByteArray, stale);
    QFETCH(Stale, where);
    QFETCH(bool, servo);
    QFETCH(QByteArray, rest);
    QFETCH(int, beeps);
    QFETCH(int, faults);
    LinkRig rig;
    rig.drive.servoStatus = 0x0200;
    QSignalSpy faultSpy(&rig.link, &DriveLink::servoFaultReported);
    switch (where) {
    case Stale::ToolBacklog:
        // With terminal mode on, arriving bytes stay unread in the link, which stands for a tool's
        // backlog.
        rig.cfg.state().TerminalMode = true;  // nobody takes them
        rig.arrive(stale);
        rig.cfg.state().TerminalMode = false;
        QCOMPARE(rig.link.unreadBytes(), stale);
        break;
    case Stale::HalfMessage: {
        rig.arrive(stale);
        // The text ahead of the header went to the reply text at once.
        qsizetype header = 0;
        // Skips bytes below 128 to reach the first byte that could be a header. If that byte is a
        // known header, the rest stays unread, and otherwise all of it is dropped.
        while (header < stale.size() && static_cast<quint8>(stale[header]) < 128)
            ++header;
        QCOMPARE(rig.link.unreadBytes(),
                 DriveLink::IsMessageHeader(static_cast<quint8>(stale[header])) ? stale.mid(header) : QByteArray());
        QCOMPARE(rig.link.RxText(), QStringLiteral("x"));
        rig.drive.aheadOfNextAnswer = rest;
        break;
    }
    case Stale::InPort:
        // A zero read threshold keeps the arriving bytes in the port's input buffer instead of
        // passing them to the link.
        rig.port.setRThreshold(0);
        rig.arrive(stale);
        rig.port.setRThreshold(1);
        QCOMPARE(rig.port.InBufferCount(), stale.size());
        break;
    }
    // A slow line rate makes the reply come in over time, so the query has to wait for it.
    rig.drive.lineBytesPerSecond = 960;
    if (servo) {
        QCOMPARE(rig.queries.GetServoStatus(), 0x0200);
    } else {
        QCOMPARE(rig.queries.CheckDrive(), QString::fromLatin1("\x04\x2A"));
        QCOMPARE(rig.cfg.driveVersion(), QStringLiteral("1.04 k"));
        QCOMPARE(rig.cfg.modelIndex(), 1);
    }
    QVERIFY(rig.prompt.messages.isEmpty());
    // The drive's message, and no other pieced together out of old and new
    // bytes.
    QCOMPARE(rig.prompt.beeps, beeps);
    // Each answered greeting sends "QT" back to the drive, so the count of "QT" must equal the
    // beeps.
    QCOMPARE(rig.drive.received.count("QT"), beeps);
    QCOMPARE(faultSpy.size(), faults);
    QVERIFY(rig.link.unreadBytes().isEmpty());
}

void TestDriveQueries::queryFromEventInsideAnotherIsIgnored()
{
    LinkRig rig;
    rig.drive.replyDelayMs = 30;
    QString inner = QStringLiteral("not run");
    // Fires 5 ms into the outer CheckDrive, while that exchange is still waiting on its 30 ms
    // delayed reply.
    QTimer::singleShot(5, [&] { inner = rig.queries.CheckDrive(); });
    const QString outer = rig.queries.CheckDrive();
    QCOMPARE(outer, QString::fromLatin1("\x04\x2A"));
    // The inner call returns a null string and sends nothing, since the drive received only one
    // command set.
    QCOMPARE(inner, QString());
    QVERIFY(rig.prompt.messages.isEmpty());
    QCOMPARE(rig.drive.received, QByteArray("C") + LinkRig::bytes({121, 142}));
    // Once the first is done, the next may run.
    QCOMPARE(rig.queries.SilentCheckDrive(), outer);
}

void TestDriveQueries::nestedCallOfTheRunningExchangeIsGranted()
{
    LinkRig rig;
    // Holding an Exchange marks the link busy, yet a query made on the same call path is allowed
    // to run inside it.
    DriveLink::Exchange outer(rig.link);
    QVERIFY(bool(outer));
    QVERIFY(rig.link.exchangeRunning());
    QCOMPARE(rig.queries.SilentCheckDrive(), QString::fromLatin1("\x04\x2A"));
}

QTEST_GUILESS_MAIN(TestDriveQueries)
#include "tst_drivequeries.moc"
