/*
 * Drives the motor dialog and the custom-motor editor through a MotorDialogRig, whose Configurator
 * holds the settings both dialogs are filled from and write back on OK. Each test sets up settings
 * or the motor database, calls showFilled to load the controls, works boxes, sliders or radio
 * buttons, then presses OK or Cancel and reads the settings or the state flags. A NumberBox's text
 * and the position of its NumberSlider are checked side by side, since the box clamps and rounds
 * typed text and the slider mirrors it in whole steps. The editor's OK feeds the motor dialog's
 * running current, so where both are used the editor is filled first.
 */
#include "AccessibleName.h"
#include "Configurator.h"
#include "MotorDialogRig.h"
#include "RandomSettings.h"
#include "SampleMotor.h"
#include "SettingsFields.h"
#include "Units.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QtTest>

#include <cmath>

namespace {

// How far a load inertia may move through the box: what FormatSig keeps of
// it in the unit it is shown in.
double shownInertiaTolerance(const Settings& s)
{
    // Converted into the shown unit first, so the half percent is taken of the number on screen;
    // e.g. 2.0 shown gives 0.01 in that unit.
    const double shown = std::fabs(InertiaFromKgm2(s.LoadInertia, s.LoadInertiaUnit));
    // The result goes back to kg m2. The 5e-9 floor keeps a zero or tiny value from getting a zero
    // tolerance, and the factor 1 + 1e-9 leaves room for floating-point error in the comparison
    // itself.
    return InertiaToKgm2(std::max(0.005 * shown, 5e-9), s.LoadInertiaUnit) * (1 + 1e-9);
}

// The same half-percent bound on the raw value: 1234.5 may move by about 6.17, while 0 may move
// only by 5e-9.
double sigTolerance(double value)
{
    return std::max(0.005 * std::fabs(value), 5e-9) * (1 + 1e-9);
}

// The fields a round trip through the dialogs may round; every other field
// must come back exactly.
FieldTolerance roundTripTolerance()
{
    // A per-field bound that DifferingFields uses to decide whether a field counts as changed.
    return [](const SettingsField& f, double value) {
        // An infinite tolerance makes DifferingFields pass over these fields; the test then bounds
        // each of them on its own, by its own rounding step.
        static const QStringList rounded{"RunCurrent",        "IdleDelay",          "InertiaRatio",
                                         "LoadInertia",       "CustomMotorTorque",  "CustomMotorInertia",
                                         "CustomMotorMaxVolts"};
        if (rounded.contains(QLatin1String(f.name)))
            return std::numeric_limits<double>::infinity();
        // Every other field keeps its ordinary text-to-number tolerance.
        return TextNumberTolerance(f, value);
    };
}

}  // namespace

// QtTest runs each private slot in declaration order; a slot with a _data twin runs once per row
// the twin adds and reads that row with QFETCH.
class TestMotorDialog : public QObject {
    Q_OBJECT
private slots:
    void roundTripOverRandomConfigurations();
    void clampCases_data();
    void clampCases();
    void okFromCodeNormalisesEveryBox_data();
    void okFromCodeNormalisesEveryBox();
    void inertiaSet_data();
    void inertiaSet();
    void runCurrentLimitOfTheChosenMotor();
    void motorInUseWhileActive();
    void fillingWritesSliderAndText();
    void addMotorRecordSelectsInTheList_data();
    void addMotorRecordSelectsInTheList();
    void customMotorEditor();
    void wizardButton_data();
    void wizardButton();
    void namesAndTitles();
};

// Settings -> controls -> OK -> the same settings, for both dialogs; a
// second pass changes nothing at all.
void TestMotorDialog::roundTripOverRandomConfigurations()
{
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    // The seed is drawn once and then used to reseed, so the seed printed in every failure message
    // reproduces the whole run.
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    const quint32 seed = rng.generate();
    rng.seed(seed);
    const QStringList parts = c.motors().partNumbers();
    QVERIFY(!parts.isEmpty());
    // Each of the 40 rounds uses a random drive model out of six, random settings and a random
    // database motor.
    for (int round = 0; round < 40; ++round) {
        const QString where = QStringLiteral("seed %1 round %2").arg(seed).arg(round);
        c.selectModel(static_cast<int>(rng.bounded(6)));
        c.settings() = RandomSettings(rng);
        QVERIFY(c.motors().seek(parts.at(static_cast<int>(rng.bounded(parts.size())))));
        // Kept to check the round trip against, including that the database motor's selection
        // survives both OKs.
        const Settings before = c.settings();
        const QString motor = c.databaseMotor().partNumber;

        // The editor's OK puts the custom motor's rated current on the
        // running current: the motor dialog is filled after it.
        auto pass = [&] {
            r.edit().showFilled();
            r.edit().OK_Click();
            r.motor().showFilled();
            r.motor().OK_Click();
            return c.settings();
        };
        const Settings once = pass();
        // The list is computed a second time only to print it when the check fails.
        QVERIFY2(DifferingFields(before, once, roundTripTolerance()).isEmpty(),
                 qPrintable(where + ": " + DifferingFields(before, once, roundTripTolerance()).join(", ")));
        QCOMPARE(c.databaseMotor().partNumber, motor);

        // What may be rounded stays within what the boxes show.
        const float maxRun = c.MaxRunCurrentFor(before.UseCustomMotor);
        // RunCurrent is cast to float because a double such as 4.2 lies just above the float 4.2f
        // and would fail the comparison against the limit. The lower bound is 0.50 A, unless the
        // limit lies below 0.51 A.
        QVERIFY2(static_cast<float>(once.RunCurrent) <= maxRun && once.RunCurrent >= std::min(0.5, maxRun - 0.01),
                 qPrintable(where + QStringLiteral(": %1 A, limit %2 A").arg(once.RunCurrent).arg(maxRun)));
        // Only a current that already lay inside the limit has to come back close; a current above
        // the limit is clamped, so it may move by any amount.
        if (static_cast<float>(before.RunCurrent) <= maxRun - 0.01f)
            QVERIFY2(std::fabs(once.RunCurrent - before.RunCurrent) <= 0.005 + 1e-9, qPrintable(where));
        QVERIFY2(std::fabs(once.IdleDelay - before.IdleDelay) <= 0.005 + 1e-9, qPrintable(where));
        // The bound is half a tenth, because the ratio is kept to tenths.
        QVERIFY2(std::fabs(once.InertiaRatio - before.InertiaRatio) <= 0.05 + 1e-9, qPrintable(where));
        QVERIFY2(std::fabs(once.LoadInertia - before.LoadInertia) <= shownInertiaTolerance(before), qPrintable(where));
        QVERIFY2(std::fabs(once.CustomMotorTorque - before.CustomMotorTorque) <= sigTolerance(before.CustomMotorTorque),
                 qPrintable(where));
        QVERIFY2(std::fabs(once.CustomMotorInertia - before.CustomMotorInertia) <= sigTolerance(before.CustomMotorInertia),
                 qPrintable(where));
        // Max volts come back as the nearest whole number of volts.
        QCOMPARE(once.CustomMotorMaxVolts, std::nearbyint(before.CustomMotorMaxVolts));

        // In the second pass no tolerance applies: whatever the first pass rounded must already be
        // what the boxes write back exactly.
        const Settings twice = pass();
        QVERIFY2(DifferingFields(once, twice).isEmpty(), qPrintable(where + ": " + DifferingFields(once, twice).join(", ")));
    }
}

// Each row types into one box of the motor dialog. It then checks the text left in the box, the
// position of its slider, and the text after the dialog is reopened.
void TestMotorDialog::clampCases_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("rated");  // of the database motor
    QTest::addColumn<int>("unit");      // load inertia unit, -1: as filled
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("position");  // of the box's slider, -1: none
    QTest::addColumn<QString>("reopened");
    // The running current is capped at 1.5 times the database motor's rated current and at 6.00 A:
    // 5 A × 1.5 = 7.5 A is held at 6.00 A, while 2 A × 1.5 = 3.00 A. The slider counts hundredths,
    // so 6.00 sits at 600.
    QTest::newRow("7 A") << "txtDriveCurrent" << "7" << 5.0 << -1 << "6.00" << 600 << "6.00";
    QTest::newRow("7 A, 2 A motor") << "txtDriveCurrent" << "7" << 2.0 << -1 << "3.00" << 300 << "3.00";
    // 0.2 A is below the 0.50 A floor, so it is raised to it.
    QTest::newRow("0.2 A") << "txtDriveCurrent" << "0.2" << 5.0 << -1 << "0.50" << 50 << "0.50";
    // The idle percent is capped at 90, and its slider moves in whole percent.
    QTest::newRow("idle 95") << "txtIdlePercent" << "95" << 5.0 << -1 << "90" << 90 << "90";
    // The idle delay is capped at 10.00, and its slider counts hundredths.
    QTest::newRow("idle delay 12") << "IdleDelayTime" << "12" << 5.0 << -1 << "10.00" << 1000 << "10.00";
    // The ratio is capped at 20, and its slider counts tenths: 20 sits at 200, and 3.14 becomes
    // 3.1 at 31.
    QTest::newRow("ratio 25") << "txtInertiaRatio" << "25" << 5.0 << -1 << "20" << 200 << "20";
    QTest::newRow("ratio in tenths") << "txtInertiaRatio" << "3.14" << 5.0 << -1 << "3.1" << 31 << "3.1";
    // Unit index 2 is kg cm2, and the load inertia box has no slider.
    QTest::newRow("1 kg cm2") << "txtLoadInertia" << "1" << 5.0 << 2 << "1" << -1 << "1.0";
    // A negative inertia is raised to 0.
    QTest::newRow("negative inertia") << "txtLoadInertia" << "-2" << 5.0 << 2 << "0" << -1 << ".00000";
}

void TestMotorDialog::clampCases()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, rated);
    QFETCH(int, unit);
    QFETCH(QString, left);
    QFETCH(int, position);
    QFETCH(QString, reopened);
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    // The added motor becomes the selected database motor, so its rated current sets the running
    // current limit.
    QCOMPARE(c.AddMotorRecord(SampleMotor(QStringLiteral("KV-TEST"), rated)), MotorStore::AddResult::Added);
    // Only the load-inertia rows run with the inertia not given as a ratio.
    c.settings().InertiaAsRatio = box != QLatin1String("txtLoadInertia");
    MotorDialog& d = r.motor();
    d.showFilled();
    if (unit >= 0)
        r.child<QComboBox>(d, "JUnits").setCurrentIndex(unit);
    const QByteArray name = box.toLatin1();
    r.type(d, name.constData(), typed);
    QCOMPARE(r.box(d, name.constData()).text(), left);
    if (position >= 0) {
        // The slider paired with the box is found by comparing each slider's box() with the box
        // itself.
        const NumberSlider* slider = nullptr;
        for (const NumberSlider* s : d.findChildren<NumberSlider*>())
            if (&s->box() == &r.box(d, name.constData()))
                slider = s;
        QVERIFY(slider);
        QCOMPARE(slider->value(), position);
    }
    // The idle label gives the idle current in amps; e.g. 90 % of 5.00 A reads "%  (4.50 A)".
    if (box == QLatin1String("txtIdlePercent"))
        QCOMPARE(r.child<QLabel>(d, "IdleLabel").text(),
                 QStringLiteral("%  (%1 A)").arg(0.9 * c.settings().RunCurrent, 0, 'f', 2));
    r.child<QPushButton>(d, "cmdOK").click();
    QVERIFY(!d.isVisible());
    if (box == QLatin1String("txtLoadInertia"))
        QCOMPARE(c.settings().LoadInertia, LeadingNumber(left) / 10000);  // kg m2
    // Reopening refills the box from the settings, so "reopened" is how the stored value is
    // written, which can differ from the text left in the box.
    d.showFilled();
    QCOMPARE(r.box(d, name.constData()).text(), reopened);
}

void TestMotorDialog::okFromCodeNormalisesEveryBox_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("typed");
    // Each dialog gets one number far above every box's range and one text no box can read.
    QTest::newRow("motor dialog, 999999") << false << "999999";
    QTest::newRow("motor dialog, abc") << false << "abc";
    QTest::newRow("editor, 999999") << true << "999999";
    QTest::newRow("editor, abc") << true << "abc";
}

// The download presses OK while the boxes hold what the user typed: every
// box is normalised first, so nothing unclamped or unreadable gets through.
void TestMotorDialog::okFromCodeNormalisesEveryBox()
{
    QFETCH(bool, editor);
    QFETCH(QString, typed);
    const bool large = typed == QLatin1String("999999");
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    // Load inertia is shown in unit 2, which is kg cm2.
    QVERIFY(c.motors().seek(QStringLiteral("KV23-S083B")));  // 2.8 A: limit 4.2 A
    c.settings().LoadInertiaUnit = 2;
    MotorDialog& d = r.motor();
    d.showFilled();
    // The motor dialog stays open under the editor, so the running current the editor's OK passes
    // on can be read afterwards.
    SettingsDialog& dialog = editor ? static_cast<SettingsDialog&>(r.edit()) : d;
    if (editor)
        r.edit().showFilled();
    // The text is set directly, without leaving the box, so no box has clamped it yet when OK is
    // pressed.
    for (NumberBox* b : dialog.numberBoxes())
        b->setText(typed);
    // The flag is cleared so the check below sees that this OK is what set it.
    c.state().SettingsChanged = false;
    // The download's press (the end-to-end test runs a real download).
    dialog.pressOkIfVisible();
    QVERIFY(!dialog.isVisible());
    QVERIFY(c.state().SettingsChanged);
    // Each box ends up showing its rule's normalised form of the typed text.
    for (NumberBox* b : dialog.numberBoxes())
        QCOMPARE(b->text(), b->rule().normalised(typed));
    const Settings& s = c.settings();
    if (!editor) {
        // With 999999, each field is clamped to its upper limit; with "abc", each field takes the
        // low value listed here. The running current's upper limit is the 4.2 A of the chosen
        // motor.
        QCOMPARE(s.RunCurrent, large ? 4.2 : 0.5);
        QCOMPARE(s.IdleCurrentPct, large ? 90 : 0);
        QCOMPARE(s.IdleDelay, large ? 10.0 : 0.0);
        QCOMPARE(s.InertiaRatio, large ? 20.0 : 0.0);
        QCOMPARE(s.LoadInertia, large ? 99.9999 : 0.0);
    } else {
        // The editor's fields end at their own upper and lower values in the same way.
        QCOMPARE(s.CustomMotorCurrent, large ? 655.35 : 0.01);
        QCOMPARE(s.CustomMotorTorque, large ? 999999 : 1e-8);
        QCOMPARE(s.CustomMotorInertia, large ? 999999 : 1e-8);
        QCOMPARE(s.CustomMotorR, large ? 320.0 : 0.1);
        QCOMPARE(s.CustomMotorL, large ? 320.0 : 0.1);
        QCOMPARE(s.CustomMotorMaxVolts, large ? 100.0 : 10.0);
        QCOMPARE(s.CustomLeadAngleDeg, large ? 360 : 45);
        QCOMPARE(s.CustomLeadAngleRps, large ? 100 : 5);
        QCOMPARE(s.CustomHarmonicGain, large ? 3000 : 0);
        QCOMPARE(s.CustomHarmonicPhase, large ? 128 : 0);
        // The rated current goes onto the motor dialog's running current,
        // no higher than the drive takes.
        QCOMPARE(d.runCurrentText(), large ? QStringLiteral("6.00") : QStringLiteral("0.01"));
    }
}

void TestMotorDialog::inertiaSet_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("set");
    QTest::newRow("opened and OK") << "" << false;
    QTest::newRow("running current typed") << "txtDriveCurrent" << false;
    QTest::newRow("load inertia typed") << "txtLoadInertia" << true;
    QTest::newRow("ratio typed") << "txtInertiaRatio" << true;
    QTest::newRow("ratio slider moved") << "SliderInertiaRatio" << true;
    // In this row the load inertia is typed, and then the settings are summarised again, which
    // refills the open dialog.
    QTest::newRow("edit, then refilled by an upload") << "refilled" << false;
}

void TestMotorDialog::inertiaSet()
{
    QFETCH(QString, edit);
    QFETCH(bool, set);
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    // A value the box writes differently once left (".0015" -> "0.0015").
    c.settings().LoadInertia = 0.00000015;
    // With the inertia not given as a ratio, the load inertia box is the one in use.
    c.settings().LoadInertiaUnit = 3;
    c.settings().InertiaAsRatio = false;
    MotorDialog& d = r.motor();
    d.showFilled();
    // Types as a user would: the box is enabled in case it is off, its text is selected and then
    // replaced with "2" by key clicks, so the box's edit signals fire.
    auto typeInto = [&](const char* name) {
        NumberBox& b = r.box(d, name);
        b.setEnabled(true);
        b.selectAll();
        QTest::keyClicks(&b, QStringLiteral("2"));
    };
    // One single step of the ratio slider counts as an edit, just as typing does.
    if (edit == QLatin1String("SliderInertiaRatio"))
        r.slider(d, "SliderInertiaRatio").triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (edit == QLatin1String("refilled")) {
        typeInto("txtLoadInertia");
        // SummarizeAll refills the dialog from the settings, so the typed edit is gone before OK.
        c.SummarizeAll();
    } else if (!edit.isEmpty())
        typeInto(edit.toLatin1().constData());
    // InertiaSet does not change while typing, only at OK.
    QCOMPARE(c.state().InertiaSet, false);
    r.child<QPushButton>(d, "cmdOK").click();
    // Only a typed load inertia or ratio, or a moved ratio slider, sets the flag. Opening and OK,
    // a typed running current, or a refill after an edit leave it false, even though the shown
    // load inertia text is reformatted.
    QCOMPARE(c.state().InertiaSet, set);
}

// The dialog's own motor choice limits the running current when OK is
// pressed, also when the dialog is not the active window (the download).
void TestMotorDialog::runCurrentLimitOfTheChosenMotor()
{
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    // The 5 A database motor has a limit of min(1.5 × 5, 6) = 6.0 A.
    QCOMPARE(c.AddMotorRecord(SampleMotor(QStringLiteral("KV-BIG"), 5.0)), MotorStore::AddResult::Added);
    c.settings().UseCustomMotor = false;
    // The custom motor is rated 1.0 A, which gives it a 1.5 A limit.
    c.settings().CustomMotorCurrent = 1.0;
    MotorDialog& d = r.motor();
    d.showFilled();
    r.child<QRadioButton>(d, "optCustom").click();
    QCOMPARE(d.runCurrentText(), QStringLiteral("1.00"));  // the custom motor's rated current
    // Dragged, the slider stops at the chosen motor's limit and at 0.50 A.
    NumberSlider& slider = r.slider(d, "SliderMaxCurrent");
    // The slider positions 150 and 50 are hundredths of an amp.
    slider.triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(slider.value(), 150);
    QCOMPARE(d.runCurrentText(), QStringLiteral("1.50"));
    slider.triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(slider.value(), 50);
    QCOMPARE(d.runCurrentText(), QStringLiteral("0.50"));
    // 5 A is typed but the box is not left, so only OK clamps it.
    r.box(d, "txtDriveCurrent").setText(QStringLiteral("5"));
    // With the dialog not active, the program's limit follows the settings, which still name the
    // database motor.
    c.state().MotorDialogActive = false;
    QCOMPARE(c.MaxRunCurrent(), 6.0f);  // by the settings: the 5 A database motor
    d.pressOkIfVisible();
    // OK clamps by the dialog's own motor choice, the custom motor's 1.5 A, not by the 6.0 A from
    // the settings.
    QCOMPARE(c.settings().RunCurrent, 1.5);
    QVERIFY(c.settings().UseCustomMotor);
}

// While the motor dialog is the active window, its motor choice is the
// motor in use for the program's current limit.
void TestMotorDialog::motorInUseWhileActive()
{
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    QCOMPARE(c.AddMotorRecord(SampleMotor(QStringLiteral("KV-BIG"), 5.0)), MotorStore::AddResult::Added);
    c.settings().CustomMotorCurrent = 1.0;
    MotorDialog& d = r.motor();
    d.showFilled();
    // MaxRunCurrent follows the radio buttons only while the dialog is the active window, so the
    // test skips on platforms that cannot activate one.
    d.activateWindow();
    if (!QTest::qWaitForWindowActive(&d))
        QSKIP("this platform does not activate windows");
    r.child<QRadioButton>(d, "optCustom").click();
    // The custom motor is rated 1.0 A, giving 1.5 A; the standard 5 A motor gives 6.0 A.
    QCOMPARE(c.MaxRunCurrent(), 1.5f);
    r.child<QRadioButton>(d, "optStandard").click();
    QCOMPARE(c.MaxRunCurrent(), 6.0f);
    r.child<QRadioButton>(d, "optCustom").click();
    // Cancel clears MotorDialogActive without storing the custom choice, so the limit comes from
    // the settings' database motor again.
    r.child<QPushButton>(d, "cmdCancel").click();
    QVERIFY(!c.state().MotorDialogActive);
    QCOMPARE(c.MaxRunCurrent(), 6.0f);  // the settings' motor again
}

// A filling shows the settings in the slider and in its box, also when the
// slider stood at that position already.
void TestMotorDialog::fillingWritesSliderAndText()
{
    MotorDialogRig r;
    r.start();
    MotorDialog& d = r.motor();
    d.showFilled();
    const QString shown = d.runCurrentText();
    const int position = r.slider(d, "SliderMaxCurrent").value();
    // setText without leaving the box changes neither the slider nor the settings.
    r.box(d, "txtDriveCurrent").setText(QStringLiteral("2"));  // not left
    r.box(d, "txtIdlePercent").setText(QStringLiteral("7"));
    r.child<QPushButton>(d, "cmdCancel").click();
    // The slider already stands at the filled position, and a QSlider set to its current value
    // emits no valueChanged, so the fill has to write the box text itself.
    d.showFilled();
    QCOMPARE(r.slider(d, "SliderMaxCurrent").value(), position);
    QCOMPARE(d.runCurrentText(), shown);
    QCOMPARE(r.box(d, "txtIdlePercent").text(), QString::number(r.rig.cfg.settings().IdleCurrentPct));

    // The wizard's result lands in the editor's boxes the same way.
    EditMotor& e = r.edit();
    e.showFilled();
    const int gain = r.slider(e, "SliderGain").value();
    r.box(e, "Gain").setText(QStringLiteral("77"));
    // The gain passed in equals the slider's position, so only a direct text write replaces the
    // "77".
    e.setGainAndPhase(gain, -5);
    QCOMPARE(r.box(e, "Gain").text(), QString::number(gain));
    QCOMPARE(r.box(e, "Phase").text(), QStringLiteral("-5"));
    QCOMPARE(r.slider(e, "SliderPhase").value(), -5);
}

void TestMotorDialog::addMotorRecordSelectsInTheList_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("rated");
    // A part already in the database is not added again, but it is selected.
    QTest::newRow("existing") << "KV23-S083B" << 0 << "KV23-S083B" << "2.8";
    QTest::newRow("new") << "KV20-NEW" << 1 << "KV20-NEW" << "3.3";
    // An empty part number adds nothing, and the list keeps its earlier motor along with that
    // motor's rated current.
    QTest::newRow("empty") << "" << 0 << "KV17-M062A" << "2";
}

void TestMotorDialog::addMotorRecordSelectsInTheList()
{
    QFETCH(QString, part);
    QFETCH(int, added);
    QFETCH(QString, selected);
    QFETCH(QString, rated);
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    MotorDialog& d = r.motor();
    // Seeking makes this the database motor that the dialog selects when it is filled.
    QVERIFY(c.motors().seek(QStringLiteral("KV17-M062A")));
    d.showFilled();
    auto& list = r.child<QComboBox>(d, "MotorList");
    const int before = list.count();
    QCOMPARE(list.currentText(), QStringLiteral("KV17-M062A"));

    // The motor is added while the dialog is open, and the list updates and selects it without a
    // refill.
    c.AddMotorRecord(SampleMotor(part, 3.3));

    QCOMPARE(list.count(), before + added);
    QCOMPARE(list.currentText(), selected);
    QCOMPARE(c.databaseMotor().partNumber, selected);
    QCOMPARE(r.child<QLabel>(d, "lblRatedCurrent").text(), rated);
    // The list is the database in key order.
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.itemText(i);
    QCOMPARE(shown, c.motors().partNumbers());
}

void TestMotorDialog::customMotorEditor()
{
    MotorDialogRig r;
    r.start();
    Configurator& c = r.rig.cfg;
    MotorDialog& d = r.motor();
    d.showFilled();
    // The button is off while the standard motor is chosen.
    QVERIFY(!r.child<QPushButton>(d, "DefineNewMotor").isEnabled());
    r.child<QRadioButton>(d, "optCustom").click();
    // Choosing the custom motor turns off the database list and turns on DefineNewMotor.
    QVERIFY(!r.child<QComboBox>(d, "MotorList").isEnabled());
    r.child<QPushButton>(d, "DefineNewMotor").click();
    EditMotor& e = r.edit();
    QVERIFY(e.isVisible());
    // The editor's max volts box opens with a whole number of volts, as its slider holds them.
    QCOMPARE(r.box(e, "txtMaxVolts").text(), QStringLiteral("94"));  // 94.1176... on a whole-number slider

    // The name is cleared first, so the key clicks start from an empty name; of the 17 letters
    // typed, 13 are kept.
    r.child<QLineEdit>(e, "txtMotorName").setText(QString());
    QTest::keyClicks(&r.child<QLineEdit>(e, "txtMotorName"), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    QCOMPARE(r.child<QLineEdit>(e, "txtMotorName").text(), QStringLiteral("ABCDEFGHIJKLM"));
    const int voltsAt = r.slider(e, "SliderMaxVolts").value();
    // The typed max volts change the box only, and the typed 55 is what OK stores.
    r.type(e, "txtMaxVolts", QStringLiteral("55"));
    QCOMPARE(r.slider(e, "SliderMaxVolts").value(), voltsAt);  // the slider stays
    // The gain is clamped from 5000 to 3000, and its slider follows.
    r.type(e, "Gain", QStringLiteral("5000"));
    QCOMPARE(r.box(e, "Gain").text(), QStringLiteral("3000"));
    QCOMPARE(r.slider(e, "SliderGain").value(), 3000);
    // The phase is raised from -200 to -128.
    r.type(e, "Phase", QStringLiteral("-200"));
    QCOMPARE(r.box(e, "Phase").text(), QStringLiteral("-128"));
    r.type(e, "txtRatedCurrent", QStringLiteral("8"));
    r.box(e, "txtRatedTorque").setText(QStringLiteral("50"));
    // Torque unit index 3 is the one the motor dialog shows as "kg cm".
    r.child<QComboBox>(e, "TorqueUnit").setCurrentIndex(3);
    r.child<QPushButton>(e, "cmdOK").click();
    QVERIFY(!e.isVisible());

    const Settings& s = c.settings();
    QCOMPARE(s.CustomMotorMaxVolts, 55.0);
    QCOMPARE(s.CustomHarmonicGain, 3000);
    QCOMPARE(s.CustomHarmonicPhase, -128);
    QCOMPARE(s.CustomMotorCurrent, 8.0);
    QCOMPARE(s.CustomMotorName, QStringLiteral("ABCDEFGHIJKLM"));
    QVERIFY(!s.UseCustomMotor);  // the motor dialog's OK decides that
    // The motor dialog shows the editor's motor, and its running current is
    // the rated current held at the drive's maximum.
    QCOMPARE(r.child<QLabel>(d, "OtherTorque").text(), QStringLiteral("50"));
    QCOMPARE(r.child<QLabel>(d, "OtherTorqueUnit").text(), QStringLiteral("kg cm"));
    QCOMPARE(r.child<QLabel>(d, "OtherCurrent").text(), QStringLiteral("8"));
    // The rated 8 A is held at the drive's 6.00 A maximum.
    QCOMPARE(d.runCurrentText(), QStringLiteral("6.00"));
    r.child<QPushButton>(d, "cmdOK").click();
    QVERIFY(s.UseCustomMotor);
    QCOMPARE(s.RunCurrent, 6.0);
}

void TestMotorDialog::wizardButton_data()
{
    QTest::addColumn<float>("firmware");
    QTest::addColumn<QString>("revision");
    QTest::addColumn<bool>("opens");
    // Firmware 1.00 needs revision k or later; at 1.03, an empty revision is accepted.
    QTest::newRow("1.00j: refused") << 1.0f << "j" << false;
    QTest::newRow("1.00k") << 1.0f << "k" << true;
    QTest::newRow("1.03, any revision") << 1.03f << "" << true;
}

void TestMotorDialog::wizardButton()
{
    QFETCH(float, firmware);
    QFETCH(QString, revision);
    QFETCH(bool, opens);
    MotorDialogRig r;
    r.start();
    int wizards = 0;
    // The hook counts requests to open the wizard in place of showing it.
    r.rig.main.hooks().showSmoothingWizard = [&] { ++wizards; };
    r.rig.cfg.state().FirmwareVersion = firmware;
    r.rig.cfg.state().MinorRev = revision;
    r.motor().showFilled();
    r.edit().showFilled();
    r.child<QPushButton>(r.edit(), "Wizard").click();
    QCOMPARE(wizards, opens ? 1 : 0);
    // A refusal shows exactly one message and opens nothing, while an accepted press shows no
    // message.
    QCOMPARE(r.rig.prompt.messages.size(), opens ? 0 : 1);
    if (!opens) {
        QCOMPARE(r.rig.prompt.messages.first().title, QStringLiteral("KORV4 Configurator"));
        QCOMPARE(r.rig.prompt.messages.first().text,
                 QStringLiteral("You must have firmware version 1.00k or later to use the Waveform Smoothing Wizard."));
    }
    // What the wizard is given and gives back.
    QCOMPARE(r.rig.main.hooks().motorRunCurrentText(), r.motor().runCurrentText());
    // Tuned values come back through smoothingTuned and land in the editor's gain and phase boxes,
    // whether or not the wizard opened.
    r.rig.main.hooks().smoothingTuned(1200, -17);
    QCOMPARE(r.box(r.edit(), "Gain").text(), QStringLiteral("1200"));
    QCOMPARE(r.box(r.edit(), "Phase").text(), QStringLiteral("-17"));
}

void TestMotorDialog::namesAndTitles()
{
    MotorDialogRig r;
    r.start();
    // Motor_Click on the main window is what opens the motor dialog here.
    r.rig.main.Motor_Click();
    QVERIFY(r.motor().isVisible());
    // The More/Less button is heard by its caption and whether the specs'
    // lead angle rows are open.
    auto& moreOrLess = r.child<QPushButton>(r.motor(), "MoreOrLess");
    QCOMPARE(AccessibleName(&moreOrLess), QStringLiteral("More"));
    QCOMPARE(AccessibleDescription(&moreOrLess), QStringLiteral("Max lead angle and speed hidden"));
    moreOrLess.click();
    QCOMPARE(AccessibleName(&moreOrLess), QStringLiteral("Less"));
    QCOMPARE(AccessibleDescription(&moreOrLess), QStringLiteral("Max lead angle and speed shown"));
    r.child<QRadioButton>(r.motor(), "optCustom").click();
    r.child<QPushButton>(r.motor(), "DefineNewMotor").click();
    QCOMPARE(r.motor().windowTitle(), QStringLiteral("Motor"));
    QCOMPARE(r.edit().windowTitle(), QStringLiteral("Define Custom Motor"));
    // Every interactive control of both dialogs is gathered and must carry an accessible name; a
    // failure names the dialog and the control.
    for (QWidget* dialog : {static_cast<QWidget*>(&r.motor()), static_cast<QWidget*>(&r.edit())}) {
        QList<QWidget*> controls;
        for (QAbstractButton* w : dialog->findChildren<QAbstractButton*>())
            controls << w;
        for (QLineEdit* w : dialog->findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(w->parentWidget()))
                controls << w;
        for (QComboBox* w : dialog->findChildren<QComboBox*>())
            controls << w;
        for (QAbstractSlider* w : dialog->findChildren<QAbstractSlider*>())
            controls << w;
        // There must be more than ten controls, so the name check cannot pass by finding none.
        QVERIFY(controls.size() > 10);
        for (QWidget* w : controls)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(dialog->objectName() + ": " + w->objectName()));
    }
    // Help and Wiring open their pages and leave the dialog open.
    struct PageButton {
        QWidget* dialog;
        const char* button;
        const char* page;
        const char* anchor;
    };
    // The editor's help opens the same page as the motor dialog's, but at the DefineMotor anchor;
    // the other buttons use no anchor.
    const PageButton pages[] = {{&r.motor(), "cmdHelp", "ConfigSoftware_Motor.html", ""},
                                {&r.motor(), "Wiring", "Connecting_the_Motor.html", ""},
                                {&r.edit(), "cmdHelp", "ConfigSoftware_Motor.html", "DefineMotor"}};
    for (const PageButton& p : pages) {
        r.child<QPushButton>(*p.dialog, p.button).click();
        QVERIFY(r.rig.main.helpScreen());
        const QUrl shown = r.rig.main.helpScreen()->browser()->source();
        QCOMPARE(shown.fileName(), QLatin1String(p.page));
        QCOMPARE(shown.fragment(), QLatin1String(p.anchor));
        // The loaded page must not read "not found", so a missing page fails even when its URL
        // matches.
        QVERIFY(!r.rig.main.helpScreen()->browser()->toPlainText().contains(QStringLiteral("not found")));
        QVERIFY(p.dialog->isVisible());
    }
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMotorDialog)
#include "tst_motordialog.moc"
