#include "AccessibleName.h"
#include "DriveTools.h"
#include "Harmonizer.h"
#include "LinkStack.h"
#include "MotorDialogRig.h"
#include "MemorySerialPort.h"
#include "SimulatedDrive.h"
#include "SimulatedTmx.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

namespace {

// The wizard's window on the link, a simulated drive that keeps its
// harmonic gain, phase and control mode, and a custom-motor editor's
// gain and phase standing in as two numbers.
struct HarmonizerRig : LinkStack<MemorySerialPort> {
    // Members initialise in declaration order, so the drive exists on the rig's port before tmx is
    // built on it, and tmx before the reference into its table.
    SimulatedDrive drive{port};
    SimulatedTmx tmx{drive};
    // A reference, not a copy: assigning to values replaces what the simulator answers and lets
    // tests read what the wizard wrote back.
    QHash<QByteArray, QByteArray>& values = tmx.kept;
    Harmonizer window{link};
    // 333 and 44 differ from the drive's 1200 and -12, so a test can tell whether the tuned
    // callback changed them.
    int editorGain = 333;
    int editorPhase = 44;
    // Offset into drive.received up to which take() has already returned bytes.
    qsizetype seen = 0;

    explicit HarmonizerRig(bool openPort = true)
    {
        // Set before any read, so opening the wizard reads these; CM 7 is what the ending sends
        // back as CM7.
        values = {{"HG", "1200"}, {"HP", "-12"}, {"CM", "7"}};
        // The wizard's Start step sends this text after CC, giving CC3.2.
        window.runningCurrentText = [] { return QStringLiteral("3.2"); };
        // Each tuned field is optional; value_or keeps the editor's number when the wizard leaves
        // that field empty.
        window.tunedReady = [this](const SmoothingWizard::Tuned& t) {
            editorGain = t.gain.value_or(editorGain);
            editorPhase = t.phase.value_or(editorPhase);
        };
        // Listing ports 1 to 8 as missing makes StartComm find no port to open, which the noPort
        // test relies on.
        if (!openPort)
            port.missingPorts = {1, 2, 3, 4, 5, 6, 7, 8};
        link.StartComm();
        // Drops whatever start-up said, so tests count only the wizard's own messages.
        prompt.clear();
    }
    QByteArray take()
    {
        // For example, with seen at 20 and 32 bytes received, this returns the last 12 and moves
        // seen to 32.
        const QByteArray got = drive.received.mid(seen);
        seen = drive.received.size();
        return got;
    }
    // The user drags the slider to the value and lets go.
    void drag(int to)
    {
        // Pressing the slider, moving it and releasing it makes a drag. A one-position drag yields
        // the value twice: once as the move and once as the release change.
        QSlider* s = window.paramSlider();
        s->setSliderDown(true);
        s->setSliderPosition(to);
        s->setSliderDown(false);
    }
};

}  // namespace

class TestHarmonizer : public QObject {
    Q_OBJECT
private slots:
    void fullRunThroughTheWindow();
    void closeBoxAndEscapeActAsCancel_data();
    void closeBoxAndEscapeActAsCancel();
    void noPort();
    void fromTheCustomMotorEditor_data();
    void fromTheCustomMotorEditor();
};

void TestHarmonizer::fullRunThroughTheWindow()
{
    HarmonizerRig rig;
    Harmonizer& w = rig.window;
    w.showWizard();
    QVERIFY(w.isVisible());
    QVERIFY(w.isModal());
    QCOMPARE(w.windowTitle(), QStringLiteral("Waveform Smoothing Wizard"));
    // Opening sends HR and PR1, reads HG, HP and CM (the values the ending restores), then
    // switches to CM21.
    QCOMPARE(rig.take(), QByteArray("HR\rPR1\rHG\rHP\rCM\rCM21\r"));
    // Before Start, only the Start button works; Next and the slider stay disabled until a step is
    // running.
    QVERIFY(w.startButton()->isEnabled());
    QVERIFY(!w.nextDoneButton()->isEnabled());
    QVERIFY(!w.paramSlider()->isEnabled());
    QVERIFY(!w.sliderFrame()->isEnabled());
    // The object name in the failure message shows which button or slider lacks an accessible
    // name.
    for (QWidget* c : w.findChildren<QWidget*>())
        if (qobject_cast<QPushButton*>(c) || qobject_cast<QSlider*>(c))
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));

    w.startButton()->click();
    // Start sends the running current, CM10, a jog speed of 1.00 and CJ.
    QCOMPARE(rig.take(), QByteArray("CC3.2\rCM10\rJS1.00\rCJ\r"));
    QVERIFY(w.rpsLabel()->isVisibleTo(&w));
    QCOMPARE(w.lblParam()->text(), QStringLiteral("1.00"));
    // A screen reader hears the quantity and the value shown, with its unit.
    QCOMPARE(AccessibleName(w.lblParam()), QStringLiteral("Motor Speed"));
    QCOMPARE(AccessibleDescription(w.lblParam()), QStringLiteral("1.00 rev/sec"));
    // The speed slider counts hundredths: 100 shows as 1.00 and the maximum of 500 as 5.00.
    QCOMPARE(w.paramSlider()->maximum(), 500);
    QCOMPARE(w.paramSlider()->value(), 100);

    // A drag sends every position, its end once more as the change.
    QSlider* slider = w.paramSlider();
    slider->setSliderDown(true);
    slider->setSliderPosition(90);
    slider->setSliderPosition(75);
    slider->setSliderDown(false);
    // Moves to 90 and 75 each send CS; releasing the slider repeats the end value 0.75.
    QCOMPARE(rig.take(), QByteArray("CS0.90\rCS0.75\rCS0.75\r"));
    QCOMPARE(w.lblParam()->text(), QStringLiteral("0.75"));
    QCOMPARE(AccessibleDescription(w.lblParam()), QStringLiteral("0.75 rev/sec"));
    // A key moves it by its small step.
    QTest::keyClick(slider, Qt::Key_Right);
    // Right arrow adds the single step of one hundredth: 75 becomes 76, sent as CS0.76.
    QCOMPARE(rig.take(), QByteArray("CS0.76\r"));

    w.nextDoneButton()->click();
    // Next on the speed step sends the gain read at opening, so the drive starts the gain step at
    // 1200.
    QCOMPARE(rig.take(), QByteArray("HG1200\r"));
    QCOMPARE(w.sliderFrame()->title(), QStringLiteral("Harmonic Gain"));
    QCOMPARE(slider->maximum(), 3000);
    QCOMPARE(slider->pageStep(), 100);
    QCOMPARE(slider->value(), 1200);
    QVERIFY(!w.rpsLabel()->isVisibleTo(&w));
    rig.drag(2000);
    QCOMPARE(rig.take(), QByteArray("HG2000\rHG2000\r"));
    QCOMPARE(AccessibleName(w.lblParam()), QStringLiteral("Harmonic Gain"));
    QCOMPARE(AccessibleDescription(w.lblParam()), QStringLiteral("2000"));
    // The wizard's gain follows the slider as it is dragged, before Done.
    QCOMPARE(w.wizard().gain(), 2000);

    // The phase slider's range would clamp 2000 to 128: never sent.
    w.nextDoneButton()->click();
    // Moving to phase sends the phase read at opening, not the gain slider's 2000.
    QCOMPARE(rig.take(), QByteArray("HP-12\r"));
    QCOMPARE(slider->minimum(), -128);
    QCOMPARE(slider->value(), -12);
    QCOMPARE(w.nextDoneButton()->text(), QStringLiteral("Done"));
    QCOMPARE(w.nextDoneButton()->accessibleName(), QStringLiteral("Done"));
    // PageDown subtracts the page step of 10: -12 becomes -22.
    QTest::keyClick(slider, Qt::Key_PageDown);
    QCOMPARE(rig.take(), QByteArray("HP-22\r"));
    QCOMPARE(w.lblParam()->text(), QStringLiteral("-22"));
    QCOMPARE(AccessibleName(w.lblParam()), QStringLiteral("Harmonic Phase"));
    QCOMPARE(AccessibleDescription(w.lblParam()), QStringLiteral("-22"));

    w.nextDoneButton()->click();
    // Done stops the jog, restores the control mode read at opening (CM7) and sends QT.
    QCOMPARE(rig.take(), QByteArray("SJ\rCM7\rQT\r"));
    QVERIFY(!w.isVisible());
    // The tuned callback handed back the last gain and phase shown.
    QCOMPARE(rig.editorGain, 2000);
    QCOMPARE(rig.editorPhase, -22);
    // Done raises a single reminder to download; cancelling raises none.
    QCOMPARE(rig.prompt.messages.size(), 1);
    QVERIFY(rig.prompt.messages.front().text.startsWith("Don't forget to download"));
    QVERIFY(!rig.cfg.state().TerminalMode);
    // The simulator kept what the wizard wrote, and CM is back to its opening value.
    QCOMPARE(rig.values.value("HG"), QByteArray("2000"));
    QCOMPARE(rig.values.value("HP"), QByteArray("-22"));
    QCOMPARE(rig.values.value("CM"), QByteArray("7"));

    // Opened again: the first step, with the drive's values read anew.
    w.showWizard();
    // Reopening repeats the full read, and the wizard returns to the speed step with an empty
    // value label.
    QCOMPARE(rig.take(), QByteArray("HR\rPR1\rHG\rHP\rCM\rCM21\r"));
    QCOMPARE(w.nextDoneButton()->text(), QStringLiteral("Next"));
    QCOMPARE(w.sliderFrame()->title(), QStringLiteral("Motor Speed"));
    QVERIFY(w.lblParam()->text().isEmpty());
    w.cancelButton()->click();
}

// Each row picks the way of closing and how many Next clicks come first, so the close lands on the
// speed, gain or phase step.
void TestHarmonizer::closeBoxAndEscapeActAsCancel_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("nexts");
    QTest::newRow("close box, speed") << false << 0;
    QTest::newRow("close box, gain") << false << 1;
    QTest::newRow("Escape, phase") << true << 2;
}

void TestHarmonizer::closeBoxAndEscapeActAsCancel()
{
    QFETCH(bool, escape);
    QFETCH(int, nexts);
    HarmonizerRig rig;
    Harmonizer& w = rig.window;
    w.showWizard();
    w.startButton()->click();
    for (int i = 0; i < nexts; ++i)
        w.nextDoneButton()->click();
    // Moves whichever slider the step shows; the following take() drops that traffic so only the
    // ending is compared.
    rig.drag(50);
    rig.take();
    if (escape)
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        QVERIFY(w.close());
    // Closing mid-run ends with the same stop, restore and QT bytes as Done.
    QCOMPARE(rig.take(), QByteArray("SJ\rCM7\rQT\r"));
    QVERIFY(!w.isVisible());
    QVERIFY(!rig.cfg.state().TerminalMode);
    // The editor numbers keep their start values: a cancelled run hands nothing back.
    QCOMPARE(rig.editorGain, 333);
    QCOMPARE(rig.editorPhase, 44);
    QVERIFY(rig.prompt.messages.isEmpty());
    // The Cancel button of a hidden, ended wizard sends nothing more.
    w.cancelButton()->click();
    QCOMPARE(rig.take(), QByteArray());
}

void TestHarmonizer::noPort()
{
    HarmonizerRig rig(false);
    rig.window.showWizard();
    // With no port the wizard does not open; it explains why in a single message and writes
    // nothing to the port.
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.prompt.messages.size(), 1);
    QVERIFY(rig.prompt.messages.front().text.contains("no comm port open"));
    QCOMPARE(rig.port.sent, QByteArray());
    QVERIFY(!rig.cfg.state().TerminalMode);
}

void TestHarmonizer::fromTheCustomMotorEditor_data()
{
    // silent makes the drive leave the HG, HP and CM reads unanswered; gain and phase are the
    // texts expected in the editor afterwards.
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("phase");
    // The gain comes from the slider (1500) and the phase from the drive's reading (-12).
    QTest::newRow("drive answers") << false << "1500" << "-12";
    // Nothing read: the gain the user set goes in, the phase stays.
    QTest::newRow("silent drive") << true << "1500" << "10";
}

void TestHarmonizer::fromTheCustomMotorEditor()
{
    QFETCH(bool, silent);
    QFETCH(QString, gain);
    QFETCH(QString, phase);
    BasicMotorDialogRig<PortedRig> r;
    SimulatedDrive drive(r.rig.port);
    // Built over the rig's link, queries and main window before start, so the editor's Wizard
    // button can reach its harmonizer.
    DriveTools tools(r.rig.link, r.rig.queries, r.rig.main);
    r.start();
    QVERIFY(r.rig.port.isOpen());
    SimulatedTmx tmx(drive);
    // Set after start, so these are the values the wizard reads when it opens.
    tmx.kept = {{"HG", "1200"}, {"HP", "-12"}, {"CM", "7"}};
    if (silent)
        tmx.unanswered = {"HG", "HP", "CM"};
    // Opens the motor dialog, widens it, selects a custom motor and opens the editor for a new
    // one.
    r.rig.main.Motor_Click();
    r.child<QPushButton>(r.motor(), "MoreOrLess").click();
    r.child<QRadioButton>(r.motor(), "optCustom").click();
    r.child<QPushButton>(r.motor(), "DefineNewMotor").click();
    // Values that differ from the drive's, so the test shows which one the wizard hands back.
    r.type(r.edit(), "Gain", QStringLiteral("500"));
    r.type(r.edit(), "Phase", QStringLiteral("10"));
    // Marks where the wizard's traffic begins, for the CC check below.
    const qsizetype before = drive.received.size();
    const int storedGain = r.rig.cfg.settings().CustomHarmonicGain;

    r.child<QPushButton>(r.edit(), "Wizard").click();
    Harmonizer& w = tools.harmonizer();
    QVERIFY(w.isVisible());
    w.startButton()->click();
    // The wizard takes its running current from the motor dialog's own run-current text.
    QVERIFY(drive.received.mid(before).contains("CC" + r.motor().runCurrentText().toLatin1() + "\rCM10\r"));
    w.nextDoneButton()->click();
    // On the gain step; the next two clicks go to phase and then Done.
    w.paramSlider()->setValue(1500);
    w.nextDoneButton()->click();
    w.nextDoneButton()->click();
    QVERIFY(!w.isVisible());
    // With no CM read, the ending sends CM21 (the mode set at opening) instead of CM7.
    QVERIFY(drive.received.endsWith(silent ? "SJ\rCM21\rQT\r" : "SJ\rCM7\rQT\r"));
    QCOMPARE(r.box(r.edit(), "Gain").text(), gain);
    QCOMPARE(r.box(r.edit(), "Phase").text(), phase);
    // The editor's gain slider follows its text box.
    QCOMPARE(r.slider(r.edit(), "SliderGain").value(), gain.toInt());
    // The settings take them only at the editor's OK.
    QCOMPARE(r.rig.cfg.settings().CustomHarmonicGain, storedGain);
}

QTEST_MAIN(TestHarmonizer)
#include "tst_harmonizer.moc"
