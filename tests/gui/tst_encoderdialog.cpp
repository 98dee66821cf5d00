/*
 * Drives the encoder settings dialog inside a started main-window rig. It checks that opening
 * fills each control from the stored settings, that OK writes the shown values back and marks the
 * settings changed, and that Cancel leaves everything as it was. It also checks clamping, the
 * stall-switch rules, the phase diagram and accessible names. Rig builds the settings dialogs over
 * its own cfg, main and transfer, opens the encoder dialog through the main window's hook and
 * looks controls up by object name. Each test builds a fresh Rig, so no state carries from one
 * test to the next.
 */
#include "AccessibleName.h"
#include "EncoderDialog.h"
#include "MainFormRig.h"
#include "NumberBox.h"
#include "SettingsDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The program's main window with its settings dialogs, started.
struct Rig : MainFormRig {
    // Members initialise in declaration order after the base, so cfg, main and transfer already
    // exist here, and d must stay declared after dialogs because it refers into it.
    SettingsDialogs dialogs{cfg, main, transfer};
    EncoderDialog& d = dialogs.encoderDialog();
    // start() runs in the body, after the settings dialogs are built.
    Rig() { start(); }

    // Opens through the main window's hook, the same route a menu command takes, rather than
    // showing the dialog directly.
    void open() { RunHook(main.hooks().showEncoderDialog); }
    template <typename T>
    T* child(const char* name) { return d.findChild<T*>(QLatin1String(name)); }
    QCheckBox* check(const char* name) { return child<QCheckBox>(name); }
    NumberBox* box(const char* name) { return child<NumberBox>(name); }
    // A real mouse click, so focus leaves any box before OK handles the press.
    void ok() { QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton); }
};

}  // namespace

class TestEncoderDialog : public QObject {
    Q_OBJECT
private slots:
    // The opener shows the settings, each control running its own rule;
    // OK stores what is shown.
    void fillAndOk_data()
    {
        QTest::addColumn<bool>("prevent");
        QTest::addColumn<bool>("detect");
        QTest::addColumn<bool>("hardStop");
        QTest::addColumn<bool>("cw");
        QTest::addColumn<QString>("diagram");
        // Stored prevention and detection both on; detection wins, so the shown prevention box is
        // unticked while hard stop stays ticked.
        QTest::newRow("both stall switches") << true << true << true << false << "EncoderPhaseAB";
        // Hard stop is shown only with prevention, so it is dropped here: false && true gives an
        // unticked box and a stored false after OK.
        QTest::newRow("hard stop without prevention") << false << false << true << true << "EncoderPhaseBA";
        QTest::newRow("prevention with hard stop") << true << false << true << true << "EncoderPhaseBA";
    }
    void fillAndOk()
    {
        QFETCH(bool, prevent);
        QFETCH(bool, detect);
        QFETCH(bool, hardStop);
        QFETCH(bool, cw);
        QFETCH(QString, diagram);
        Rig rig;
        // The dialog was last left the other way round.
        rig.open();
        // Leaving the controls opposite to what follows proves that the next open reloads from the
        // settings instead of keeping what the controls last held.
        rig.check("chkStallDetect")->setChecked(!detect);
        rig.child<QRadioButton>(cw ? "optCCW" : "optCW")->setChecked(true);
        rig.child<QPushButton>("cmdCancel")->click();

        Settings& s = rig.cfg.settings();
        s.StallPrevent = prevent;
        s.StallDetect = detect;
        s.HardStopFault = hardStop;
        s.EncoderDirCW = cw;
        s.EncoderCounts = 2000;
        s.MaxTorquePct = 70;
        s.HardStopTimeMs = 300;
        s.EncoderSingleEnded = true;
        // Cleared so the checks can tell that opening leaves the flag alone and OK sets it.
        rig.cfg.state().SettingsChanged = false;
        rig.open();
        QVERIFY(rig.d.isVisible());
        // The same rules the dialog applies, traced per row. For example, the first row gives true
        // && !true, which is false.
        const bool shownPrevent = prevent && !detect;
        const bool shownHardStop = hardStop && prevent;
        QCOMPARE(rig.check("chkCorrect")->isChecked(), shownPrevent);
        QCOMPARE(rig.check("chkStallDetect")->isChecked(), detect);
        QCOMPARE(rig.check("chkAttemptsFault")->isChecked(), shownHardStop);
        QCOMPARE(rig.child<QRadioButton>("optCW")->isChecked(), cw);
        QCOMPARE(rig.d.diagram(), diagram);
        QCOMPARE(rig.box("txtEncCounts")->text(), QStringLiteral("2000"));
        // The line count is counts divided by four: 2000 / 4 gives 500.
        QCOMPARE(rig.child<QLabel>("lblLines")->text(), QStringLiteral("counts/turn (500 lines)"));
        QCOMPARE(rig.box("txtMaxTorque")->text(), QStringLiteral("70"));
        // txtAttempts holds the hard-stop time in milliseconds.
        QCOMPARE(rig.box("txtAttempts")->text(), QStringLiteral("300"));
        QVERIFY(!rig.cfg.state().SettingsChanged);

        rig.ok();
        QVERIFY(!rig.d.isVisible());
        QCOMPARE(s.StallPrevent, shownPrevent);
        QCOMPARE(s.StallDetect, detect);
        QCOMPARE(s.HardStopFault, shownHardStop);
        QCOMPARE(s.EncoderDirCW, cw);
        QCOMPARE(s.EncoderCounts, 2000);
        QCOMPARE(s.MaxTorquePct, 70);
        QCOMPARE(s.HardStopTimeMs, 300);
        QVERIFY(s.EncoderSingleEnded);
        QVERIFY(rig.cfg.state().SettingsChanged);
        QVERIFY(rig.main.summary().isRefreshed(SummaryGrid::EncoderBlock));
        // Row 20, column 0 of the summary names the encoder as used only when one of the stored
        // stall switches is on after OK.
        QCOMPARE(rig.main.summary().cellText(20, 0),
                 shownPrevent || detect ? QStringLiteral("Encoder:") : QStringLiteral("Encoder: not used"));
    }

    // Typed numbers are clamped, also when OK is pressed with the focus
    // still in the box.
    void clampedBeforeOk_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Counts clamp to the range 100 to 65535, so 50 stores 100 and 99999 stores 65535; 4000.5
        // stores 4000.
        QTest::newRow("counts below") << "txtEncCounts" << "50" << 100;
        QTest::newRow("counts above") << "txtEncCounts" << "99999" << 65535;
        QTest::newRow("counts half") << "txtEncCounts" << "4000.5" << 4000;
        QTest::newRow("torque below") << "txtMaxTorque" << "5" << 10;
        // The hard-stop time has a floor of 1, so 0 stores 1.
        QTest::newRow("hard stop zero") << "txtAttempts" << "0" << 1;
    }
    void clampedBeforeOk()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        Rig rig;
        rig.open();
        NumberBox* b = rig.d.findChild<NumberBox*>(box);
        // setText changes the text without ending the edit, so the box has not yet clamped its
        // value on its own.
        b->setText(typed);
        // Pressing OK here, with the raw text still in the box, shows that OK itself clamps before
        // it stores.
        rig.d.pressOkIfVisible();
        const Settings& s = rig.cfg.settings();
        // Selects the setting that belongs to the box named in the row.
        const int got = box == QLatin1String("txtEncCounts") ? s.EncoderCounts
                        : box == QLatin1String("txtMaxTorque") ? s.MaxTorquePct : s.HardStopTimeMs;
        QCOMPARE(got, stored);
    }

    // Ticking one stall switch unticks the other; unticking ticks nothing.
    // The line count follows the typed counts.
    void clicks()
    {
        Rig rig;
        rig.open();
        QCheckBox* prevent = rig.check("chkCorrect");
        QCheckBox* detect = rig.check("chkStallDetect");
        QTest::mouseClick(prevent, Qt::LeftButton);
        QVERIFY(prevent->isChecked() && !detect->isChecked());
        QTest::mouseClick(detect, Qt::LeftButton);
        QVERIFY(!prevent->isChecked() && detect->isChecked());
        QTest::mouseClick(detect, Qt::LeftButton);
        QVERIFY(!prevent->isChecked() && !detect->isChecked());
        // Choosing optCW shows the B-before-A diagram.
        QTest::mouseClick(rig.child<QRadioButton>("optCW"), Qt::LeftButton);
        QCOMPARE(rig.d.diagram(), QStringLiteral("EncoderPhaseBA"));
        auto* diagram = rig.child<QLabel>("DC7encpic");
        QVERIFY(!diagram->pixmap().isNull());
        // A screen reader hears which channel leads in the diagram shown.
        QCOMPARE(AccessibleName(diagram), QStringLiteral("Encoder phase diagram"));
        QCOMPARE(AccessibleDescription(diagram), QStringLiteral("Ch B leads Ch A, shaft turning ccw"));
        QTest::mouseClick(rig.child<QRadioButton>("optCCW"), Qt::LeftButton);
        // Only the leading channel in the description changes between the two options.
        QCOMPARE(AccessibleDescription(diagram), QStringLiteral("Ch A leads Ch B, shaft turning ccw"));
        rig.box("txtEncCounts")->setText(QStringLiteral("1001"));
        // 1001 / 4 gives 250.25, so the line count keeps its fraction.
        QCOMPARE(rig.child<QLabel>("lblLines")->text(), QStringLiteral("counts/turn (250.25 lines)"));
    }

    void cancelChangesNothing()
    {
        Rig rig;
        // A copy taken before opening, so later edits in the dialog cannot alter it.
        const Settings before = rig.cfg.settings();
        rig.open();
        QTest::mouseClick(rig.check("chkCorrect"), Qt::LeftButton);
        rig.box("txtEncCounts")->setText(QStringLiteral("1234"));
        rig.child<QPushButton>("cmdCancel")->click();
        QVERIFY(!rig.d.isVisible());
        QCOMPARE(rig.cfg.settings().StallPrevent, before.StallPrevent);
        QCOMPARE(rig.cfg.settings().EncoderCounts, before.EncoderCounts);
        QVERIFY(!rig.cfg.state().SettingsChanged);
        // Cancel requests no refresh of the summary's encoder block.
        QVERIFY(!rig.main.summary().isRefreshed(SummaryGrid::EncoderBlock));
    }

    void titleAndNames()
    {
        Rig rig;
        rig.open();
        QCOMPARE(rig.d.windowTitle(), QStringLiteral("Encoder Feedback (optional)"));
        // findChildren searches recursively, so controls inside group boxes are counted too.
        const QList<QWidget*> controls = rig.d.findChildren<QWidget*>();
        int named = 0;
        for (QWidget* w : controls) {
            // Check boxes and radio buttons pass as QAbstractButton, so this counts every button
            // kind and every line edit.
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) {
                // The failure message names the control that has no accessible name.
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
                ++named;
            }
        }
        QCOMPARE(named, 12);  // 3 boxes, 2 options, 4 check boxes, OK, Cancel, Help
        QVERIFY(!rig.child<QPushButton>("cmdOK")->isDefault());
    }
};

// The class is declared in this .cpp, so its moc output must be included here for Q_OBJECT to
// link.
QTEST_MAIN(TestEncoderDialog)
#include "tst_encoderdialog.moc"
