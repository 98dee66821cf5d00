/*
 * Exercises the regen-resistor dialog through a rig that builds the settings dialogs on the main
 * form's configuration and opens this one through the main window's hook. Each test builds a fresh
 * Rig and sets the settings before open(), so the dialog fills from them. It then acts as a user
 * would, by clicking an option, typing into a box, or pressing OK or Cancel. Finally it checks
 * which widgets are visible, the stored settings, the changed flag and the main summary's cells.
 * The internal resistor shows fixed labels, while the external one shows editable number boxes.
 */
#include "AccessibleName.h"
#include "MainFormRig.h"
#include "NumberBox.h"
#include "RegenDialog.h"
#include "SettingsDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

struct Rig : MainFormRig {
    SettingsDialogs dialogs{cfg, main, transfer};
    // Bound to the dialog that dialogs owns; dialogs is declared first, so it exists before this
    // reference is initialised, and start() runs only after both are set.
    RegenDialog& d = dialogs.regenDialog();
    Rig() { start(); }

    void open() { RunHook(main.hooks().showRegenDialog); }
    template <typename T>
    T* child(const char* name) { return d.findChild<T*>(QLatin1String(name)); }
    // Whether the boxes (else the fixed labels) are the ones seen.
    bool boxesShown()
    {
        const bool boxes = child<NumberBox>("RegenWatts")->isVisible() && child<NumberBox>("RegenOhms")->isVisible()
                           && child<NumberBox>("RegenSecs")->isVisible();
        const bool labels = child<QLabel>("lblRegenWatts")->isVisible() && child<QLabel>("lblRegenOhms")->isVisible()
                            && child<QLabel>("lblRegenSecs")->isVisible();
        // labels is true only when all three labels are visible, so this holds when every box is
        // visible and at least one label is hidden.
        return boxes && !labels;
    }
    // A click on an option's mark, as a user clicks it.
    void choose(const char* option)
    {
        auto* b = child<QRadioButton>(option);
        // QTest::mouseClick sends a real press and release at x = 8, halfway down, so the option
        // changes through the same signals a user's click fires, unlike setChecked.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    bool labelsShown()
    {
        // Checks only the watts pair and the seconds label's text; ".3125" is the internal
        // resistor's fixed seconds value, also read in titleAndNames.
        return !child<NumberBox>("RegenWatts")->isVisible() && child<QLabel>("lblRegenWatts")->isVisible()
               && child<QLabel>("lblRegenSecs")->text() == QStringLiteral(".3125");
    }
};

}  // namespace

class TestRegenDialog : public QObject {
    Q_OBJECT
private slots:
    // The internal resistor shows its fixed values and leaves the
    // configuration unchanged; a switch to the external one, by the opener
    // as by the user, marks it changed and shows the boxes.
    void openingShowsTheResistor()
    {
        Rig rig;
        rig.open();
        QVERIFY(rig.labelsShown());
        QCOMPARE(rig.d.picture(), QStringLiteral("RegenInternal"));
        // Opening on the internal resistor leaves the flag clear, while opening on the external
        // one sets it (checked further down).
        QVERIFY(!rig.cfg.state().SettingsChanged);
        rig.child<QPushButton>("cmdCancel")->click();

        Settings& s = rig.cfg.settings();
        s.RegenExternal = true;
        s.RegenResWatts = 200;
        s.RegenResOhms = 25;
        s.RegenResSecs = 0.5;
        rig.open();
        QVERIFY(rig.boxesShown());
        QCOMPARE(rig.d.picture(), QStringLiteral("RegenExternal"));
        QVERIFY(!rig.child<QLabel>("RegenPicture")->pixmap().isNull());
        QCOMPARE(rig.child<NumberBox>("RegenWatts")->text(), QStringLiteral("200"));
        QCOMPARE(rig.child<NumberBox>("RegenOhms")->text(), QStringLiteral("25"));
        QCOMPARE(rig.child<NumberBox>("RegenSecs")->text(), QStringLiteral("0.5"));
        QVERIFY(rig.cfg.state().SettingsChanged);

        // OK writes them and the summary reads them.
        rig.cfg.state().SettingsChanged = false;
        // The flag was cleared just above, so a set flag after this click can only come from OK.
        QTest::mouseClick(rig.child<QPushButton>("cmdOK"), Qt::LeftButton);
        QVERIFY(!rig.d.isVisible());
        QVERIFY(rig.cfg.state().SettingsChanged);
        // Row 8 names the resistor kind and row 9 carries the ohms, 25 here.
        QCOMPARE(rig.main.summary().cellText(8, 0), QStringLiteral("Regen resistor (external)"));
        QCOMPARE(rig.main.summary().cellText(9, 0), QStringLiteral("25"));
    }

    // The internal resistor keeps the last external values in the settings.
    void internalKeepsExternalValues()
    {
        Rig rig;
        Settings& s = rig.cfg.settings();
        s.RegenExternal = true;
        s.RegenResWatts = 300;
        rig.open();
        rig.choose("optIntRes");
        QVERIFY(rig.labelsShown());
        rig.d.OK_Click();
        QVERIFY(!s.RegenExternal);
        // The 300 W set before opening survives the switch to internal, and seconds reads 0.3125.
        QCOMPARE(s.RegenResWatts, 300.0);
        QCOMPARE(s.RegenResSecs, 0.3125);
        QCOMPARE(rig.main.summary().cellText(8, 0), QStringLiteral("Regen resistor (internal)"));
    }

    // Cancel writes nothing, but a change of resistor has marked the
    // configuration changed already.
    void cancelAfterAClick()
    {
        Rig rig;
        rig.open();
        rig.choose("optExtRes");
        rig.child<NumberBox>("RegenOhms")->setText(QStringLiteral("10"));
        rig.child<QPushButton>("cmdCancel")->click();
        QVERIFY(!rig.cfg.settings().RegenExternal);
        // The typed "10" is dropped by Cancel, so ohms stays at 40, its value before opening.
        QCOMPARE(rig.cfg.settings().RegenResOhms, 40.0);
        QVERIFY(rig.cfg.state().SettingsChanged);
    }

    // Each row types into one box and gives what OK stores: for example "1" ohms becomes 5, "2000"
    // watts becomes 1000, "0" or "9" seconds become 0.01 or 8, and 1.25 is inside the range and
    // kept.
    void clampedBeforeOk_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("ohms below") << "RegenOhms" << "1" << 5.0;
        QTest::newRow("watts above") << "RegenWatts" << "2000" << 1000.0;
        QTest::newRow("seconds zero") << "RegenSecs" << "0" << 0.01;
        QTest::newRow("seconds above") << "RegenSecs" << "9" << 8.0;
        QTest::newRow("seconds fraction") << "RegenSecs" << "1.25" << 1.25;
    }
    void clampedBeforeOk()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        Rig rig;
        rig.cfg.settings().RegenExternal = true;
        rig.open();
        rig.d.findChild<NumberBox*>(box)->setText(typed);
        // Pressed as the download does, with the focus never having left the box, so clamping must
        // happen at OK.
        rig.d.pressOkIfVisible();
        const Settings& s = rig.cfg.settings();
        // Reads the field matching the row's box; any name other than ohms or watts reads the
        // seconds.
        const double got = box == QLatin1String("RegenOhms")    ? s.RegenResOhms
                           : box == QLatin1String("RegenWatts") ? s.RegenResWatts
                                                                : s.RegenResSecs;
        QCOMPARE(got, stored);
    }

    void titleAndNames()
    {
        Rig rig;
        rig.open();
        QCOMPARE(rig.d.windowTitle(), QStringLiteral("Regen Clamp"));
        int named = 0;
        // Walks every descendant widget; each button or line edit must carry an accessible name,
        // and the failure message names the widget.
        for (QWidget* w : rig.d.findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
                ++named;
            }
        }
        // If a button or box is added or removed, this count must change with it.
        QCOMPARE(named, 8);  // 2 options, 3 boxes, OK, Cancel, Help
        // The internal resistor's fixed values are heard with what they are.
        for (const auto& [label, unit, value] : {std::tuple{"lblRegenWatts", "watts", "50"},
                                                  std::tuple{"lblRegenOhms", "ohms", "40"},
                                                  std::tuple{"lblRegenSecs", "seconds", ".3125"}}) {
            auto* fixed = rig.child<QLabel>(label);
            QCOMPARE(AccessibleName(fixed), QStringLiteral("Internal resistor ") + QLatin1String(unit));
            QCOMPARE(AccessibleDescription(fixed), QLatin1String(value));
        }
        QVERIFY(!rig.child<QPushButton>("cmdOK")->isDefault());
    }
};

// QTEST_MAIN supplies a main that creates the application and runs each private slot. The moc
// include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestRegenDialog)
#include "tst_regendialog.moc"
