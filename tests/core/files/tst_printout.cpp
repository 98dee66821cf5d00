/*
 * Checks the text printout built from a drive configuration. `DefaultInput` gives a fixed starting
 * input. `defaultListing` compares the whole printout for that input with a stored fixture and
 * checks which lines are bold. Each `blocks` row applies a `Tweak` to a fresh default input,
 * prints it and searches the listing. The row's `present` lines must appear one after another,
 * starting at the first occurrence of the first of them, and none of its `absent` lines may appear
 * anywhere. The expected strings keep the printout's own spacing character for character, so any
 * change to padding or wording shows up here.
 */
#include "ConfigSamples.h"
#include "Printout.h"
#include "PrintoutText.h"
#include "SampleMotor.h"

#include <QTest>
#include <functional>

using Tweak = std::function<void(PrintoutInput&)>;
// Registering the callable type lets a QTest data column hold a lambda, so each row carries the
// edit it makes to the input.
Q_DECLARE_METATYPE(Tweak)

namespace {

// Every `blocks` row starts from this input, and `defaultListing` matches it against
// `printout-default.txt`, so a change here must be made in that fixture too.
PrintoutInput DefaultInput()
{
    PrintoutInput in;
    in.modelName = QStringLiteral("KORV4-J");
    in.driveVersion = QStringLiteral("1.05k");
    in.programVersion = QStringLiteral("1.0");
    in.databaseMotor = SampleMotor(QStringLiteral("KM-23-200"), 2.8);
    in.commRow = 0;
    return in;
}

// The printout's lines, each indented to its column.
QStringList Listing(const PrintoutInput& in)
{
    // `split` leaves one element after the last newline, and `removeLast` drops it so the list
    // holds only printed lines.
    QStringList lines = PrintoutText(ComposePrintout(in)).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

}  // namespace

class TestPrintout : public QObject {
    Q_OBJECT
private slots:
    void defaultListing();
    void blocks_data();
    void blocks();
};

void TestPrintout::defaultListing()
{
    // `ComposePrintout` is called directly here, not through `Listing`, because the bold flag
    // lives on `PrintLine` and is lost in the plain text.
    const QList<PrintLine> lines = ComposePrintout(DefaultInput());
    QCOMPARE(PrintoutText(lines), QString::fromUtf8(ConfigSamples::Fixture(QStringLiteral("printout-default.txt"))));
    // Only the heading line is bold; every line after it must be plain.
    QVERIFY(lines.first().bold);
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY(!lines.at(i).bold);
}

void TestPrintout::blocks_data()
{
    QTest::addColumn<Tweak>("tweak");
    // Present lines are checked as one consecutive run, so a row also pins their order and that
    // nothing is printed between them.
    QTest::addColumn<QStringList>("present");  // consecutive lines
    QTest::addColumn<QStringList>("absent");

    // Operating mode 2 prints the TMX line with address, delay and bit rate, followed by the
    // protocol list. The protocol list here is empty, so the steps line comes straight after its
    // header.
    const Tweak tmx = [](PrintoutInput& in) { in.settings.OperatingMode = 2; };
    QTest::newRow("TMX, protocol flags 1")
        << tmx
        << QStringList{" TMX mode, RS-485 address = !(ascii  33 ), TXDelay =  0  ms, bit rate9600",
                       "   , Special Protocols: ", "   Steps/rev:   25000 ", " Power up control mode =  21 "}
        << QStringList{};
    // With flags 54 the printout lists four protocol lines, and bit rate code 5 prints as 115200
    // where the default prints 9600.
    QTest::newRow("J program, protocol flags 54")
        << Tweak([](PrintoutInput& in) {
               in.settings.OperatingMode = 7;
               in.settings.ProtocolFlags = 54;
               in.settings.BitRateCode = 5;
           })
        << QStringList{" J Programmer mode, RS-485 address = !(ascii  33 ), TXDelay =  0  ms, bit rate115200",
                       "   , Special Protocols: ", "     Prefix all responses with address character",
                       "     Respond to all commands with ack or nak",
                       "     Use this drive as RS-232 to RS-485 converter", "     Use Red Lion register addressing",
                       "   Steps/rev:   25000 "}
        << QStringList{};
    // With an empty address, neither the character nor its code is printed, leaving "(ascii )".
    QTest::newRow("empty address")
        << Tweak([](PrintoutInput& in) {
               in.settings.OperatingMode = 2;
               in.settings.Rs485Address.clear();
           })
        << QStringList{" TMX mode, RS-485 address = (ascii ), TXDelay =  0  ms, bit rate9600"}
        << QStringList{};
    // In Ky program mode the steps-per-revolution line is left out entirely, which the absent
    // column proves.
    QTest::newRow("Ky program") << Tweak([](PrintoutInput& in) { in.settings.OperatingMode = 1; })
                                << QStringList{" Ky Programmer mode", " Run current:   1.4  A, Idle current:   50 %, after  0.4  sec delay."}
                                << QStringList{"   Steps/rev:   25000 "};
    // Hub mode also omits the steps line.
    QTest::newRow("hub") << Tweak([](PrintoutInput& in) { in.settings.OperatingMode = 4; })
                         << QStringList{" Hub mode"} << QStringList{"   Steps/rev:   25000 "};
    // With control mode 21 the acceleration line is followed directly by the current line, so no
    // control-mode block is printed between them.
    QTest::newRow("stand-alone, other control mode")
        << Tweak([](PrintoutInput& in) { in.settings.ControlMode = 21; })
        << QStringList{" Max accel rate:  3000  rev/sec/sec, Max speed:  50  rev/sec",
                       " Run current:   1.4  A, Idle current:   50 %, after  0.4  sec delay."}
        << QStringList{};
    // Pulse type 2 is quadrature following. The flag picks which channel must lead for clockwise
    // motion.
    QTest::newRow("quadrature following, B leads A")
        << Tweak([](PrintoutInput& in) {
               in.settings.PulseType = 2;
               in.settings.QuadDirBLeadsA = true;
           })
        << QStringList{"   Quadrature encoder following (motor moves clockwise when B leads A)"} << QStringList{};
    // Pulse type 1 prints the CW/CCW pulse line, followed directly by the steps line.
    QTest::newRow("CW/CCW pulse") << Tweak([](PrintoutInput& in) { in.settings.PulseType = 1; })
                                  << QStringList{"   CW Pulse / CCW Pulse", "   Steps/rev:   25000 "} << QStringList{};

    // Builds a velocity-mode tweak that differs only in analog range, so the four range rows below
    // share every other line.
    const auto velocity = [](int range) {
        return Tweak([range](PrintoutInput& in) {
            in.settings.ControlMode = 11;
            in.settings.VelAnalog = true;
            in.settings.VelTwoSpeeds = true;
            in.settings.AnalogRange = static_cast<std::int16_t>(range);
            in.settings.AnalogScale = -2.5;
            in.settings.AnalogOffset = -12;
        });
    };
    // These four lines open every velocity row; the run line appears because the run/stop switch
    // is left at its default.
    const QStringList velocityLines = {" Velocity/oscillator mode:", "   Run when X1/Step input closed",
                                       "   Speed =  10 rps, Accel =  100 rev/s/s, decel =  100  rev/s/s",
                                       "   When X5 closed, change speed to  5  rev/sec"};
    // Range 0 prints "+/- 10V" and quotes the scale at +10V. The analog lines then run on into the
    // deadband and steps lines.
    QTest::newRow("analog range 0") << velocity(0)
                                    << (velocityLines + QStringList{
                                            "   Speed proportional to analog input. -2.5 rev/sec at +10V.  Offset = -12 mV",
                                            "     Range = +/- 10V", "     Deadband =  5  mV", "   Steps/rev:   25000 "})
                                    << QStringList{};
    // Ranges 1 to 3 change only the voltage in the scale line and the range wording: 1 gives 0 to
    // 10V, 2 gives +/- 5V at +5V, and 3 gives 0 to 5V.
    QTest::newRow("analog range 1") << velocity(1) << QStringList{"   Speed proportional to analog input. -2.5 rev/sec at +10V.  Offset = -12 mV", "     Range = 0 to 10V"} << QStringList{};
    QTest::newRow("analog range 2") << velocity(2) << QStringList{"   Speed proportional to analog input. -2.5 rev/sec at +5V.  Offset = -12 mV", "     Range = +/- 5V"} << QStringList{};
    QTest::newRow("analog range 3") << velocity(3) << QStringList{"   Speed proportional to analog input. -2.5 rev/sec at +5V.  Offset = -12 mV", "     Range = 0 to 5V"} << QStringList{};
    // Turning off the run/stop input removes the run line, so the speed line follows the mode
    // heading directly.
    QTest::newRow("velocity without switches")
        << Tweak([](PrintoutInput& in) {
               in.settings.ControlMode = 11;
               in.settings.VelRunStopInput = false;
           })
        << QStringList{" Velocity/oscillator mode:", "   Speed =  10 rps, Accel =  100 rev/s/s, decel =  100  rev/s/s",
                       "   Steps/rev:   25000 "}
        << QStringList{"   Run when X1/Step input closed"};

    // One blank then 56 dashes: the separator printed before and after the encoder block and again
    // after the I/O block.
    const QString sep(QStringLiteral(" ") + QString(56, QLatin1Char('-')));
    // With both stall options on, only the detection line is printed, in place of the
    // torque-utilization line. The encoder direction flag prints "cw".
    QTest::newRow("stall detection")
        << Tweak([](PrintoutInput& in) {
               in.settings.StallDetect = true;
               in.settings.StallPrevent = true;
               in.settings.EncoderDirCW = true;
           })
        << QStringList{sep, " Stall detection:  fault drive if motor stalls", "   Encoder resolution:   4000  counts/rev",
                       " , A leads B when motor turns cw", sep, " I/O:"}
        << QStringList{};
    // Prevention alone prints the torque-utilization line. The hard-stop flag adds the 20 msec
    // fault line at the end of the block, before the separator.
    QTest::newRow("stall prevention with hard stop")
        << Tweak([](PrintoutInput& in) {
               in.settings.StallPrevent = true;
               in.settings.HardStopFault = true;
           })
        << QStringList{sep, " Auto adjust move parameters if torque utilization exceeds  100 %",
                       "   Encoder resolution:   4000  counts/rev", " , A leads B when motor turns ccw",
                       "   If motor stalls for more than  20  msec, fault the drive", sep, " I/O:"}
        << QStringList{};
    // With the default settings there is no encoder block, so the current line is followed
    // directly by the I/O heading.
    QTest::newRow("no encoder block")
        << Tweak([](PrintoutInput&) {})
        << QStringList{" Run current:   1.4  A, Idle current:   50 %, after  0.4  sec delay.", " I/O:"}
        << QStringList{};

    // Code 1 for each I/O function prints the "open"-active wording and limit code 2 prints
    // "sensors are open". The block then ends with the separator.
    QTest::newRow("I/O codes 1")
        << Tweak([](PrintoutInput& in) {
               Settings& s = in.settings;
               s.EnableInputMode = s.AlarmResetMode = s.AlarmOutputMode = s.BrakeOutputMode = s.MotionOutputMode = 1;
               s.LimitMode = 2;
           })
        << QStringList{"   Enable motor when Enable input is open.",
                       "   Allow faults to be cleared by closing Alarm Reset Input",
                       "   If a fault occurs, close Alarm Output.",
                       "   Close Brake Output  200  ms before moving, open brake output  200  ms before disabling servo.",
                       "   Open Motion Output when moving.", "   At end of travel limit, sensors are open.", sep}
        << QStringList{};
    // Code 2 flips each wording, and limit code 3 reports no limit sensors. The engage delay of 0
    // appears as the second brake delay.
    QTest::newRow("I/O codes 2")
        << Tweak([](PrintoutInput& in) {
               Settings& s = in.settings;
               s.EnableInputMode = s.AlarmResetMode = s.AlarmOutputMode = s.BrakeOutputMode = s.MotionOutputMode = 2;
               s.LimitMode = 3;
               s.BrakeEngageDelay = 0;
           })
        << QStringList{"   Enable motor when Enable input is closed.",
                       "   Allow faults to be cleared by opening Alarm Reset Input",
                       "   If a fault occurs, open Alarm Output.",
                       "   Open Brake Output  200  ms before moving, close brake output  0  ms before disabling servo.",
                       "   Close Motion Output when moving.",
                       "   No limit sensors, limit inputs are available for other uses."}
        << QStringList{};
    // Motion output code 8 turns the motion line into the tach line.
    QTest::newRow("tach output") << Tweak([](PrintoutInput& in) { in.settings.MotionOutputMode = 8; })
                                 << QStringList{"   Motion Output: tach, 1600 pulses/rev."} << QStringList{};
    // With motion and limit codes 0 neither of their lines is printed, so the brake line is
    // followed by the separator.
    QTest::newRow("motion and limit codes 0")
        << Tweak([](PrintoutInput& in) {
               in.settings.MotionOutputMode = 0;
               in.settings.LimitMode = 0;
           })
        << QStringList{"   Brake Output not used for brake, available for other uses.", sep}
        << QStringList{"   Motion Output not used."};

    // 2500 Hz is printed in kHz as 2.5.
    QTest::newRow("noise filter in kHz") << Tweak([](PrintoutInput& in) { in.settings.NoiseFilterHz = 2500; })
                                         << QStringList{" Input Noise filter:  2.5 kHz"} << QStringList{};
    // Using the custom motor prints its own fields and names it "custom motor" in place of the
    // database part number.
    QTest::newRow("custom motor")
        << Tweak([](PrintoutInput& in) { in.settings.UseCustomMotor = true; })
        << QStringList{"   Part number: custom motor",
                       "   Rated current: 2 A, rated torque: 118 oz in, rotor inertia:  300 g cm2",
                       "   Smoothness gain:  0 , smoothness phase:  0 ", "   Max lead angle:  120 deg, at  25  rps",
                       "   Max voltage:  94.1176470588235 %"}
        << QStringList{};
    // Without a database record every motor value prints empty. The lines after the motor block
    // still follow in order, ending with port 1 for comm row 0.
    QTest::newRow("no database record")
        << Tweak([](PrintoutInput& in) { in.databaseMotor.reset(); })
        << QStringList{" Motor:", "   Part number: ", "   Rated current:A, rated torque:, rotor inertia: ",
                       "   Smoothness gain: , smoothness phase: ", "   Max lead angle: deg, at  rps", "   Max voltage: %",
                       " Load inertia: 1.00X motor inertia.", " Waveform smoothing on.", " Electronic damping on.",
                       " Comm port 1 "}
        << QStringList{};
    // The load inertia is held in kg m2 and printed in the unit it names.
    QTest::newRow("load inertia in kg cm2")
        << Tweak([](PrintoutInput& in) {
               // 0.0001 kg m2 is 0.0001 × 10000 = 1 kg cm2, printed in unit 2 as "1 kg cm2".
               in.settings.InertiaAsRatio = false;
               in.settings.LoadInertia = 0.0001;
               in.settings.LoadInertiaUnit = 2;
           })
        << QStringList{" Load inertia: 1 kg cm2"} << QStringList{};
    // The ratio is printed to two decimals, so 2.345 shows as 2.35.
    QTest::newRow("load inertia ratio")
        << Tweak([](PrintoutInput& in) { in.settings.InertiaRatio = 2.345; })
        << QStringList{" Load inertia: 2.35X motor inertia."} << QStringList{};
    QTest::newRow("switches off and port 8")
        << Tweak([](PrintoutInput& in) {
               in.settings.SmoothingOn = false;
               in.settings.DampingOn = false;
               // The port printed is the comm row plus one, so row 7 shows as port 8.
               in.commRow = 7;
           })
        << QStringList{" Waveform smoothing off.", " Electronic damping off.", " Comm port 8 "} << QStringList{};
    // Row -1 prints "Comm port" with no number.
    QTest::newRow("no port") << Tweak([](PrintoutInput& in) { in.commRow = -1; })
                             << QStringList{" Comm port"} << QStringList{};
}

void TestPrintout::blocks()
{
    QFETCH(Tweak, tweak);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    PrintoutInput in = DefaultInput();
    // The tweak edits a copy of the default, so rows never affect one another.
    tweak(in);
    const QStringList listing = Listing(in);
    // `indexOf` finds the first occurrence. A first line that repeats, such as the separator,
    // anchors the run at its earliest copy.
    const qsizetype at = listing.indexOf(present.first());
    QVERIFY2(at >= 0, qPrintable(present.first() + QStringLiteral(" missing from\n") + listing.join(QLatin1Char('\n'))));
    // `mid` returns fewer lines if the listing ends early, so a run cut short by the end of the
    // printout also fails the comparison.
    QCOMPARE(listing.mid(at, present.size()), present);
    for (const QString& line : absent)
        QVERIFY2(!listing.contains(line), qPrintable(line));
}

QTEST_APPLESS_MAIN(TestPrintout)
#include "tst_printout.moc"
