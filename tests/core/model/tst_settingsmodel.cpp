/*
 * Tests the settings model behind the configurator. It covers the table of fields that reads and
 * writes each Settings member by name, and the tolerance used when numbers pass through text. It
 * also covers the defaults InitVars restores and the limits that selecting a drive model puts on
 * the running and idle currents. Finally, it checks the caption ShowMotionDesc builds from the
 * operating, control and pulse modes. Random records come from fixed seeds, so every run checks
 * the same values.
 */
#include "Configurator.h"
#include "DriveImage.h"
#include "EmptyMotorDatabase.h"
#include "RandomSettings.h"
#include "SampleMotor.h"
#include "ScriptedPrompt.h"
#include "SettingsFields.h"

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestSettingsModel : public QObject {
    Q_OBJECT
private slots:
    void fieldTableIsSound();
    void textToleranceMatchesSignificantDigits();
    void initVarsDefaults_data();
    void initVarsDefaults();
    void initVarsResetsEverythingElse();
    void maxRunCurrent_data();
    void maxRunCurrent();
    void modelChangeLowersNeverRaises();
    void runCurrentNeverEncodesAboveTheLimit_data();
    void runCurrentNeverEncodesAboveTheLimit();
    void idleCurrentLimit_data();
    void idleCurrentLimit();
    void motionDescription_data();
    void motionDescription();
};

void TestSettingsModel::fieldTableIsSound()
{
    // Each row names its own member: changing one field through the table
    // changes that field and no other.
    QSet<QString> names;
    // A default record must lie inside every field's range before any field is changed.
    const Settings base;
    QVERIFY(FieldsOutOfRange(base).isEmpty());
    for (const SettingsField& f : SettingsFields()) {
        QVERIFY2(!names.contains(QLatin1String(f.name)), f.name);
        names.insert(QLatin1String(f.name));
        // Each field's normal range must be non-empty and lie inside its valid range.
        QVERIFY2(f.lo <= f.hi && f.validLo <= f.lo && f.hi <= f.validHi, f.name);
        Settings s = base;
        // Text gains a character, a flag flips, and a number grows by one, so each kind changes by
        // a step it can hold.
        if (f.isText())
            SetFieldText(s, f, FieldText(s, f) + QLatin1Char('x'));
        else if (f.isBool())
            SetFieldNumber(s, f, FieldNumber(s, f) == 0 ? 1 : 0);
        else
            SetFieldNumber(s, f, FieldNumber(s, f) + 1);
        // Exactly one name must differ. A row pointing at the wrong member, or two rows sharing
        // one member, fails here.
        QCOMPARE(DifferingNames(base, s), QStringList(QLatin1String(f.name)));
    }
}

void TestSettingsModel::textToleranceMatchesSignificantDigits()
{
    // Written with 15 (double) or 7 (single) significant digits and read
    // back, a random record compares equal; one step further apart it does not.
    QRandomGenerator rng(3);
    // Seed 3 makes the 50 records the same on every run.
    for (int run = 0; run < 50; ++run) {
        const Settings a = RandomSettings(rng);
        Settings b = a;
        for (const SettingsField& f : SettingsFields()) {
            // Text and integer fields are left untouched; only floating-point fields are rewritten
            // through text.
            if (f.isText() || f.isInteger())
                continue;
            // A float member pointer marks a single-precision field, printed with 7 significant
            // digits; a double gets 15.
            const bool single = std::holds_alternative<float Settings::*>(f.member);
            SetFieldText(b, f, QString::number(FieldNumber(a, f), 'g', single ? 7 : 15));
        }
        QCOMPARE(DifferingFields(a, b, TextNumberTolerance), QStringList());
    }
    Settings a;
    Settings b;
    // A relative change of 1e-13 is more than the tolerance forgives, so VelSpeed must be
    // reported.
    b.VelSpeed = a.VelSpeed * (1 + 1e-13);
    QCOMPARE(DifferingNames(a, b, TextNumberTolerance), QStringList("VelSpeed"));
}

void TestSettingsModel::initVarsDefaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("OperatingMode") << "OperatingMode" << "3";
    QTest::newRow("ControlMode") << "ControlMode" << "7";
    QTest::newRow("PowerUpMode") << "PowerUpMode" << "21";
    QTest::newRow("StepsPerRev") << "StepsPerRev" << "25000";
    QTest::newRow("RunCurrent") << "RunCurrent" << "1.4";
    QTest::newRow("IdleCurrentPct") << "IdleCurrentPct" << "50";
    QTest::newRow("LoadInertiaUnit") << "LoadInertiaUnit" << "1";
    // The expected text is the shortest round-trip form of the double quotient 16000 / 170 (about
    // 94.1176), not a rounded decimal.
    QTest::newRow("CustomMotorMaxVolts") << "CustomMotorMaxVolts" << QString::number(16000.0 / 170.0, 'g', QLocale::FloatingPointShortest);
    QTest::newRow("LimitMode") << "LimitMode" << "1";
    QTest::newRow("EnableInputMode") << "EnableInputMode" << "3";
    QTest::newRow("AlarmResetMode") << "AlarmResetMode" << "3";
    QTest::newRow("AlarmOutputMode") << "AlarmOutputMode" << "3";
    QTest::newRow("BrakeOutputMode") << "BrakeOutputMode" << "3";
    QTest::newRow("MotionOutputMode") << "MotionOutputMode" << "3";
    QTest::newRow("BitRateCode") << "BitRateCode" << "1";
    QTest::newRow("ProtocolFlags") << "ProtocolFlags" << "1";
    QTest::newRow("DriveWord78") << "DriveWord78" << "625";
    QTest::newRow("DriveWord80") << "DriveWord80" << "30";
    QTest::newRow("DriveWord82") << "DriveWord82" << "5000";
    QTest::newRow("DriveWord84") << "DriveWord84" << "250";
    QTest::newRow("DriveWord86") << "DriveWord86" << "250";
    QTest::newRow("Rs485Address") << "Rs485Address" << "!";
    QTest::newRow("CustomMotorName") << "CustomMotorName" << "custom motor";
    QTest::newRow("VelocitySettingsSet") << "VelocitySettingsSet" << "true";
    QTest::newRow("InertiaAsRatio") << "InertiaAsRatio" << "true";
    QTest::newRow("VelRunStopInput") << "VelRunStopInput" << "true";
    QTest::newRow("SmoothingOn") << "SmoothingOn" << "true";
    QTest::newRow("DampingOn") << "DampingOn" << "true";
    QTest::newRow("UseCustomMotor") << "UseCustomMotor" << "false";
    // 0.3125 is exact in binary, so its text carries no rounding.
    QTest::newRow("RegenResSecs") << "RegenResSecs" << "0.3125";
}

void TestSettingsModel::initVarsDefaults()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    // Starting from a random record shows that InitVars sets each value, rather than leaving one
    // that happens to match.
    QRandomGenerator rng(7);
    Settings s = RandomSettings(rng);
    InitVars(s);
    const SettingsField* f = FindSettingsField(field);
    QVERIFY(f);
    QCOMPARE(FieldText(s, *f), value);
}

void TestSettingsModel::initVarsResetsEverythingElse()
{
    // Every setting goes back to its default except the quadrature direction.
    QRandomGenerator rng(11);
    // Both quadrature values are tried, so a reset that forced either value would fail.
    for (bool quad : {false, true}) {
        Settings s = RandomSettings(rng);
        s.QuadDirBLeadsA = quad;
        InitVars(s);
        // A default-constructed record is the reference, so InitVars must agree with the Settings
        // constructor field for field.
        Settings expected;
        expected.QuadDirBLeadsA = quad;
        QCOMPARE(DifferingFields(expected, s), QStringList());
    }
}

void TestSettingsModel::maxRunCurrent_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<double>("rated");       // custom or database motor; < 0: no database motor
    QTest::addColumn<bool>("dialogActive");  // the motor dialog's own choice: the other kind
    QTest::addColumn<float>("expected");
    // The expected value is min(1.5 x rated, drive maximum), with 6 A for rows 0 to 2 and 3.2 A
    // from row 3 up. For example, 4 A at row 1 gives min(6, 6) = 6, and 6.3 A at row 3 gives
    // min(9.45, 3.2) = 3.2. Without a rated current, the drive maximum alone applies.
    QTest::newRow("custom 4 A, row 1") << 1 << true << 4.0 << false << 6.0f;
    QTest::newRow("custom 4 A, row 4") << 4 << true << 4.0 << false << 3.2f;
    QTest::newRow("custom 2 A, row 0") << 0 << true << 2.0 << false << 3.0f;
    // Row -1 means no model is selected, and the limit is 0.
    QTest::newRow("no row selected") << -1 << true << 2.0 << false << 0.0f;
    QTest::newRow("database 2 A, row 2") << 2 << false << 2.0 << false << 3.0f;
    QTest::newRow("database 6.3 A, row 3") << 3 << false << 6.3 << false << 3.2f;
    QTest::newRow("no database motor, row 1") << 1 << false << -1.0 << false << 6.0f;
    QTest::newRow("no database motor, row 5") << 5 << false << -1.0 << false << 3.2f;
    // The motor dialog, while active, decides by its option buttons.
    QTest::newRow("dialog picks custom 2 A") << 1 << false << 2.0 << true << 3.0f;
}

void TestSettingsModel::maxRunCurrent()
{
    QFETCH(int, row);
    QFETCH(bool, custom);
    QFETCH(double, rated);
    QFETCH(bool, dialogActive);
    QFETCH(float, expected);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    Configurator app(prompt);
    QVERIFY(OpenEmptyMotorDatabase(app, dir));
    app.settings().UseCustomMotor = custom;
    if (dialogActive) {
        app.state().MotorDialogActive = true;
        // The dialog's choice is set opposite to UseCustomMotor, so the result shows which of the
        // two is read.
        app.state().MotorDialogCustomChosen = !custom;
    }
    // The rated current goes where the chosen kind is read: the custom field for a custom motor or
    // an active dialog, otherwise a new database record, which adding also selects.
    if (custom || dialogActive)
        app.settings().CustomMotorCurrent = rated;
    else if (rated >= 0)
        QCOMPARE(app.motors().AddMotorRecord(SampleMotor("KV", rated)), MotorStore::AddResult::Added);
    app.selectModel(row);
    QCOMPARE(app.MaxRunCurrent(), expected);
}

void TestSettingsModel::modelChangeLowersNeverRaises()
{
    ScriptedPrompt prompt;
    Configurator app(prompt);  // the database is not even open
    app.settings().UseCustomMotor = true;
    app.settings().CustomMotorCurrent = 4.0;
    app.settings().RunCurrent = 5.0;
    // Row 4 caps at 3.2 A, below 1.5 x 4 = 6 A, so the 5 A running current drops to 3.2.
    app.selectModel(4);
    QCOMPARE(app.settings().RunCurrent, 3.2);  // the decimal, not the single's binary value
    // Row 1 would allow 6 A, but a model change only lowers the current, so 3.2 stays.
    app.selectModel(1);
    QCOMPARE(app.settings().RunCurrent, 3.2);

    // A database motor in use without any database still leaves the drive limit.
    app.settings().UseCustomMotor = false;
    app.settings().RunCurrent = 7.0;
    app.selectModel(0);
    // With no database motor, only row 0's 6 A drive cap lowers the 7 A setting.
    QCOMPARE(float(app.settings().RunCurrent), 6.0f);
}

void TestSettingsModel::runCurrentNeverEncodesAboveTheLimit_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("row");
    QTest::newRow("custom motor, 6 A drive") << true << 1;
    QTest::newRow("custom motor, 3.2 A drive") << true << 4;
    QTest::newRow("database motor, 6 A drive") << false << 0;
}

// Every two-decimal rated current from 0.01 to 10.00 A: the running current
// that a model change lowers to the limit goes to the drive (in hundredths)
// no higher than 1.5 x rated, and no more than a hundredth below it.
void TestSettingsModel::runCurrentNeverEncodesAboveTheLimit()
{
    QFETCH(bool, custom);
    QFETCH(int, row);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    Configurator app(prompt);
    QVERIFY(OpenEmptyMotorDatabase(app, dir));
    app.settings().UseCustomMotor = custom;
    QStringList above;
    // Each rated current gets its own part number R<n>, so every database add is a new row that
    // becomes the selected motor.
    for (int hundredths = 1; hundredths <= 1000; ++hundredths) {
        const double rated = hundredths / 100.0;
        MotorRecord motor = SampleMotor(QStringLiteral("R%1").arg(hundredths), rated);
        if (custom)
            app.settings().CustomMotorCurrent = rated;
        else
            QCOMPARE(app.AddMotorRecord(motor), MotorStore::AddResult::Added);
        // The current is reset above every limit on each pass, so the model change always has to
        // lower it.
        app.settings().RunCurrent = 10.0;
        app.selectModel(row);
        const QByteArray image = DownloadString(app.settings(), app.databaseMotor());
        // Bytes 12 and 13 of the image hold the running current in hundredths, high byte first.
        // For example, 0x01 then 0x2C gives 300, or 3.00 A.
        const int sent = static_cast<quint8>(image.at(12)) * 256 + static_cast<quint8>(image.at(13));
        // 1.5 x rated, or the drive's maximum, in whole hundredths.
        const int limit = std::min(3 * hundredths / 2, row < 3 ? 600 : 320);
        // 2 x sent <= 3 x rated, in hundredths: no rounding in the test.
        if (2 * sent > 3 * hundredths)
            above << QStringLiteral("%1 A sends %2").arg(rated).arg(sent);
        // The value sent may sit one hundredth under the limit, but never over it.
        QVERIFY2(sent >= limit - 1 && sent <= limit, qPrintable(QStringLiteral("%1 A: %2 of %3").arg(rated).arg(sent).arg(limit)));
    }
    QVERIFY2(above.isEmpty(), qPrintable(above.join(QStringLiteral(", "))));
}

void TestSettingsModel::idleCurrentLimit_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // Row 2 caps the idle current at 90 percent; lower values, 0 included, are kept.
    QTest::newRow("95") << 95 << 90;
    QTest::newRow("91") << 91 << 90;
    QTest::newRow("90") << 90 << 90;
    QTest::newRow("0") << 0 << 0;
}

void TestSettingsModel::idleCurrentLimit()
{
    QFETCH(int, before);
    QFETCH(int, after);
    ScriptedPrompt prompt;
    Configurator app(prompt);
    app.settings().IdleCurrentPct = before;
    app.selectModel(2);
    QCOMPARE(app.settings().IdleCurrentPct, after);
}

void TestSettingsModel::motionDescription_data()
{
    QTest::addColumn<int>("operatingMode");
    QTest::addColumn<int>("controlMode");
    QTest::addColumn<int>("pulseType");
    QTest::addColumn<QString>("caption");  // shown after "TMX Mode" was
    // Mode 3 chooses by control mode. 11 gives velocity, 7 chooses by pulse type (0, 1 or 2), and
    // 21 or 16 keep the caption shown before. Modes 5 and 0 clear it.
    QTest::newRow("Ky") << 1 << 21 << 0 << "Ky Program";
    QTest::newRow("TMX") << 2 << 7 << 0 << "TMX Mode";
    QTest::newRow("velocity") << 3 << 11 << 2 << "Velocity Mode";
    QTest::newRow("quadrature") << 3 << 7 << 2 << "Quadrature Following";
    QTest::newRow("pulse and direction") << 3 << 7 << 0 << "Pulse && Direction";
    QTest::newRow("CW/CCW") << 3 << 7 << 1 << "CW/CCW Pulse";
    QTest::newRow("stand-alone, code 21: as it was") << 3 << 21 << 0 << "TMX Mode";
    QTest::newRow("stand-alone, code 16: as it was") << 3 << 16 << 0 << "TMX Mode";
    QTest::newRow("hub") << 4 << 7 << 0 << "Orvane Hub";
    QTest::newRow("J") << 7 << 7 << 0 << "J Program";
    QTest::newRow("5: empty") << 5 << 7 << 0 << "";
    QTest::newRow("0: empty") << 0 << 7 << 0 << "";
}

void TestSettingsModel::motionDescription()
{
    QFETCH(int, operatingMode);
    QFETCH(int, controlMode);
    QFETCH(int, pulseType);
    QFETCH(QString, caption);
    ScriptedPrompt prompt;
    Configurator app(prompt);
    // A first call with mode 2 sets the caption to "TMX Mode", the text the "as it was" rows
    // expect to remain.
    app.settings().OperatingMode = 2;
    app.ShowMotionDesc();
    app.settings().OperatingMode = operatingMode;
    app.settings().ControlMode = controlMode;
    app.settings().PulseType = pulseType;
    // The spy is attached after the first call, so it counts only the second. That call must
    // signal once, even when the caption does not change.
    QSignalSpy shown(&app, &Configurator::motionDescChanged);
    app.ShowMotionDesc();
    QCOMPARE(app.motionDesc(), caption);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toString(), caption);
}

QTEST_GUILESS_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
