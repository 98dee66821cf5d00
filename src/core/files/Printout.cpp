/*
 * Builds the printed configuration summary as a list of PrintLine rows from a PrintoutInput.
 * ComposePrintout writes the heading lines, then calls the block functions in a fixed order (mode,
 * encoder, I/O, filters, motor), each appending to one shared Composer, and ends with the load
 * inertia, smoothing, damping and port lines. Codes in the settings become texts through TextFor
 * tables: a code missing from a table takes the fallback text or, with a null fallback, a null
 * string that the caller can drop. Figures go through N, so one number format serves nearly every
 * line.
 */
#include "Printout.h"

#include "NumberText.h"
#include "Units.h"

namespace {

// Formats a figure with PrintedNumber; every number in the summary except the load inertia ratio,
// which keeps two decimals, is printed through here.
QString N(double x)
{
    return PrintedNumber(x);
}

// A text chosen by a code, with the text for any other code (null: no line).
struct CodeText {
    int code;
    const char* text;
};

// Linear search that returns the first row whose code matches, so a duplicate code always resolves
// to the earlier row. With no match, a null otherwise gives a null QString, not merely an empty
// one, which IoBlock tests with isNull to leave the line out; e.g. TextFor(6, {{1, "a"}}, nullptr)
// is null.
QString TextFor(int code, std::initializer_list<CodeText> table, const char* otherwise)
{
    for (const CodeText& row : table) {
        if (row.code == code)
            return QString::fromLatin1(row.text);
    }
    return otherwise ? QString::fromLatin1(otherwise) : QString();
}

const char* const Separator = "--------------------------------------------------------";

// Keeps lines in the order they are added; since all blocks share one Composer, the call order in
// ComposePrintout is the printed order.
class Composer {
public:
    QList<PrintLine> lines;
    void add(int column, const QString& text, bool bold = false) { lines.append({column, text, bold}); }
    void separator() { add(2, QString::fromLatin1(Separator)); }
};

// Operating modes 1 and 4 print one line each, 2 and 7 print the RS-485 setup, and 3 splits on
// ControlMode between pulse positioning (7) and velocity (11). Any other operating mode, or mode 3
// with another control mode, adds nothing here.
void ModeBlock(Composer& out, const Settings& s)
{
    // Built before the switch because the mode 2/7 branch and both mode 3 branches print the same
    // steps-per-rev line.
    const QString stepsPerRev = QStringLiteral("Steps/rev:  ") + N(s.StepsPerRev);
    switch (s.OperatingMode) {
    case 1:
        out.add(2, QStringLiteral("Ky Programmer mode"));
        break;
    case 2:
    case 7: {
        const QString mode = s.OperatingMode == 2 ? QStringLiteral("TMX mode, RS-485 address = ")
                                                  : QStringLiteral("J Programmer mode, RS-485 address = ");
        // An empty address has no character code; its place stays empty.
        const QString code = s.Rs485Address.isEmpty() ? QString() : N(s.Rs485Address.at(0).unicode());
        // Codes 2 to 5 have their own text; every other code, 1 and out-of-range values included,
        // prints 9600. Example: code 4 prints 57600.
        const QString rate = TextFor(s.BitRateCode, {{2, "19200"}, {3, "38400"}, {4, "57600"}, {5, "115200"}}, "9600");
        out.add(2, mode + s.Rs485Address + QStringLiteral("(ascii ") + code + QStringLiteral("), TXDelay = ")
                       + N(s.TxDelay) + QStringLiteral(" ms, bit rate") + rate);
        out.add(4, QStringLiteral(", Special Protocols: "));
        static const CodeText protocols[] = {
            {2, "Prefix all responses with address character"},
            {4, "Respond to all commands with ack or nak"},
            {16, "Use this drive as RS-232 to RS-485 converter"},
            {32, "Use Red Lion register addressing"},
        };
        // ProtocolFlags is a bit set: each listed bit that is set adds its own line at column 6,
        // so several can print, and set bits missing from the table print nothing. Example: flags
        // 6 set bits 2 and 4 and print the first two texts.
        for (const CodeText& p : protocols) {
            if (s.ProtocolFlags & p.code)
                out.add(6, QString::fromLatin1(p.text));
        }
        out.add(4, stepsPerRev);
        out.add(2, QStringLiteral("Power up control mode = ") + N(s.PowerUpMode));
        break;
    }
    case 3:
        if (s.ControlMode == 7) {
            out.add(2, QStringLiteral("Pulse positioning mode:"));
            QString type = TextFor(s.PulseType, {{0, "Pulse & direction"}, {1, "CW Pulse / CCW Pulse"}},
                                   "Quadrature encoder following");
            // This test must match the TextFor table above: only the quadrature fallback, any type
            // other than 0 or 1, gets the direction note.
            if (s.PulseType != 0 && s.PulseType != 1)
                type += s.QuadDirBLeadsA ? QStringLiteral(" (motor moves clockwise when B leads A)")
                                         : QStringLiteral(" (motor moves clockwise when A leads B)");
            out.add(4, type);
            out.add(4, stepsPerRev);
        } else if (s.ControlMode == 11) {
            out.add(2, QStringLiteral("Velocity/oscillator mode:"));
            if (s.VelRunStopInput)
                out.add(4, QStringLiteral("Run when X1/Step input closed"));
            out.add(4, QStringLiteral("Speed = ") + N(s.VelSpeed) + QStringLiteral("rps, Accel = ") + N(s.VelAccel)
                           + QStringLiteral("rev/s/s, decel = ") + N(s.VelDecel) + QStringLiteral(" rev/s/s"));
            if (s.VelTwoSpeeds)
                out.add(4, QStringLiteral("When X5 closed, change speed to ") + N(s.VelSpeed2)
                               + QStringLiteral(" rev/sec"));
            if (s.VelAnalog) {
                // Ranges 0 and 1 are the 10 V ranges in the table below and scale at +10V; 2, 3
                // and any other code scale at +5V, in line with that table's 0 to 5V fallback.
                const QString fullScale = s.AnalogRange == 0 || s.AnalogRange == 1 ? QStringLiteral("+10V")
                                                                                    : QStringLiteral("+5V");
                out.add(4, QStringLiteral("Speed proportional to analog input. ") + N(s.AnalogScale)
                               + QStringLiteral("rev/sec at ") + fullScale + QStringLiteral(".  Offset = ")
                               + N(s.AnalogOffset) + QStringLiteral("mV"));
                out.add(6, TextFor(s.AnalogRange,
                                   {{0, "Range = +/- 10V"}, {1, "Range = 0 to 10V"}, {2, "Range = +/- 5V"}},
                                   "Range = 0 to 5V"));
                out.add(6, QStringLiteral("Deadband = ") + N(s.AnalogDeadband) + QStringLiteral(" mV"));
            }
            out.add(4, stepsPerRev);
        }
        break;
    case 4:
        out.add(2, QStringLiteral("Hub mode"));
        break;
    default:
        break;
    }
}

void EncoderBlock(Composer& out, const Settings& s)
{
    // Nothing is added, separators included, unless stall detection or stall prevention is on.
    if (!s.StallDetect && !s.StallPrevent)
        return;
    const QString resolution = QStringLiteral("  Encoder resolution:  ") + N(s.EncoderCounts) + QStringLiteral(" counts/rev");
    const QString direction = s.EncoderDirCW ? QStringLiteral(", A leads B when motor turns cw")
                                             : QStringLiteral(", A leads B when motor turns ccw");
    out.separator();
    // Detection comes first: with both flags on only the detection lines print, and neither the
    // torque limit nor the hard-stop setting is shown.
    if (s.StallDetect) {
        out.add(2, QStringLiteral("Stall detection:  fault drive if motor stalls"));
        out.add(2, resolution);
        out.add(2, direction);
    } else {
        out.add(2, QStringLiteral("Auto adjust move parameters if torque utilization exceeds ") + N(s.MaxTorquePct)
                       + QStringLiteral("%"));
        out.add(2, resolution);
        out.add(2, direction);
        if (s.HardStopFault)
            out.add(2, QStringLiteral("  If motor stalls for more than ") + N(s.HardStopTimeMs)
                           + QStringLiteral(" msec, fault the drive"));
    }
    out.separator();
}

void IoBlock(Composer& out, const Settings& s)
{
    out.add(2, QStringLiteral("I/O:"));
    const QString release = N(s.BrakeReleaseDelay);
    const QString engage = N(s.BrakeEngageDelay);
    // Mode 3 frees the output and mode 1 closes it to release the brake; every other code, 2
    // included, prints the open-to-release wording.
    const QString brake =
        s.BrakeOutputMode == 3 ? QStringLiteral("Brake Output not used for brake, available for other uses.")
        : s.BrakeOutputMode == 1
            ? QStringLiteral("Close Brake Output ") + release + QStringLiteral(" ms before moving, open brake output ")
                  + engage + QStringLiteral(" ms before disabling servo.")
            : QStringLiteral("Open Brake Output ") + release + QStringLiteral(" ms before moving, close brake output ")
                  + engage + QStringLiteral(" ms before disabling servo.");
    // The array order is the printed order. Unknown motion-output and limit codes give null
    // strings here, and the loop below skips them rather than printing an empty line.
    const QString ioLines[] = {
        TextFor(s.EnableInputMode,
                {{1, "Enable motor when Enable input is open."}, {2, "Enable motor when Enable input is closed."}},
                "Enable motor automatically at power up."),
        TextFor(s.AlarmResetMode,
                {{1, "Allow faults to be cleared by closing Alarm Reset Input"},
                 {2, "Allow faults to be cleared by opening Alarm Reset Input"}},
                "Do not allow faults to be cleared by Alarm Reset Input"),
        TextFor(s.AlarmOutputMode,
                {{1, "If a fault occurs, close Alarm Output."}, {2, "If a fault occurs, open Alarm Output."}},
                "Alarm Output not used for signaling faults, available for other uses."),
        brake,
        TextFor(s.MotionOutputMode,
                {{1, "Open Motion Output when moving."},
                 {2, "Close Motion Output when moving."},
                 {3, "Motion Output not used."},
                 {4, "Motion Output: tach, 100 pulses/rev."},
                 {5, "Motion Output: tach, 200 pulses/rev."},
                 {6, "Motion Output: tach, 400 pulses/rev."},
                 {7, "Motion Output: tach, 800 pulses/rev."},
                 {8, "Motion Output: tach, 1600 pulses/rev."}},
                nullptr),
        TextFor(s.LimitMode,
                {{1, "At end of travel limit, sensors are closed."},
                 {2, "At end of travel limit, sensors are open."},
                 {3, "No limit sensors, limit inputs are available for other uses."}},
                nullptr),
    };
    for (const QString& line : ioLines) {
        if (!line.isNull())
            out.add(4, line);
    }
    out.separator();
}

void FilterBlock(Composer& out, const Settings& s)
{
    out.add(2, QStringLiteral("Analog input filter: ") + N(s.AnalogFilterHz) + QStringLiteral("Hz"));
    out.add(2, QStringLiteral("Step input filter: ") + N(s.StepFilterHz) + QStringLiteral("Hz"));
    // NoiseFilterHz is held in Hz and printed in kHz: 2000 Hz prints as 2 kHz.
    out.add(2, QStringLiteral("Input Noise filter: ") + N(s.NoiseFilterHz / 1000.0) + QStringLiteral("kHz"));
    out.add(2, QStringLiteral("Regeneration resistor: ") + N(s.RegenResOhms) + QStringLiteral(" ohms, ")
                   + N(s.RegenResWatts) + QStringLiteral(" watts, peak duration ") + N(s.RegenResSecs)
                   + QStringLiteral(" sec"));
    out.separator();
}

// UseCustomMotor takes precedence over the database record; with neither, every text in m stays
// empty and the heading and the five motor lines still print, with blank values.
void MotorBlock(Composer& out, const Settings& s, const std::optional<MotorRecord>& db)
{
    // The motor's values as texts; all empty when the database has no
    // current record, so the rest of the summary still prints.
    struct MotorTexts {
        QString part, current, torque, torqueUnit, inertia, inertiaUnit, gain, phase, leadDeg, leadRps, maxVolts;
    } m;
    if (s.UseCustomMotor) {
        m = {s.CustomMotorName, N(s.CustomMotorCurrent), N(s.CustomMotorTorque), TorqueUnitName(s.CustomTorqueUnit),
             N(s.CustomMotorInertia), InertiaUnitName(s.CustomInertiaUnit), N(s.CustomHarmonicGain),
             N(s.CustomHarmonicPhase), N(s.CustomLeadAngleDeg), N(s.CustomLeadAngleRps), N(s.CustomMotorMaxVolts)};
    } else if (db) {
        m = {db->partNumber, N(db->current), N(db->Torque), TorqueUnitName(db->TorqueUnit), N(db->inertia),
             InertiaUnitName(db->InertiaUnit), N(db->harmonicGain), N(db->harmonicPhase), N(db->leadangleDeg),
             N(db->leadangleRps), N(db->PWMmaxPct)};
    }
    out.add(2, QStringLiteral("Motor:"));
    out.add(4, QStringLiteral("Part number: ") + m.part);
    out.add(4, QStringLiteral("Rated current:") + m.current + QStringLiteral("A, rated torque:") + m.torque + m.torqueUnit
                   + QStringLiteral(", rotor inertia: ") + m.inertia + m.inertiaUnit);
    out.add(4, QStringLiteral("Smoothness gain: ") + m.gain + QStringLiteral(", smoothness phase: ") + m.phase);
    out.add(4, QStringLiteral("Max lead angle: ") + m.leadDeg + QStringLiteral("deg, at ") + m.leadRps
                   + QStringLiteral(" rps"));
    out.add(4, QStringLiteral("Max voltage: ") + m.maxVolts + QStringLiteral("%"));
}

}  // namespace

QList<PrintLine> ComposePrintout(const PrintoutInput& in)
{
    const Settings& s = in.settings;
    Composer out;
    // The title is the only bold line; the empty-text lines after it and after the drive name act
    // as spacing.
    out.add(2, QStringLiteral("KORV4 Configurator Setup"), true);
    out.add(2, QString());
    out.add(2, QStringLiteral("KORV4 stepper-motor drives: configuration summary"));
    out.add(2, QStringLiteral("Keep it with the drive's wiring notes; the matching .cnf file restores it."));
    out.add(2, QStringLiteral("Configurator Software Version: ") + in.programVersion);
    out.add(2, QStringLiteral("Drive Firmware Version: ") + in.driveVersion);

    out.add(2, QStringLiteral("Drive: ") + in.modelName);
    out.add(2, QString());
    out.add(2, QStringLiteral("Max accel rate: ") + N(s.MaxAccel) + QStringLiteral(" rev/sec/sec, Max speed: ")
                   + N(s.MaxSpeed) + QStringLiteral(" rev/sec"));
    ModeBlock(out, s);
    out.add(2, QStringLiteral("Run current:  ") + N(s.RunCurrent) + QStringLiteral(" A, Idle current:  ")
                   + N(s.IdleCurrentPct) + QStringLiteral("%, after ") + N(s.IdleDelay) + QStringLiteral(" sec delay."));
    EncoderBlock(out, s);
    IoBlock(out, s);
    FilterBlock(out, s);
    MotorBlock(out, s, in.databaseMotor);
    // The ratio is printed with exactly two decimals through QString::number rather than N, so 1.5
    // prints as 1.50.
    if (s.InertiaAsRatio) {
        out.add(2, QStringLiteral("Load inertia: ") + QString::number(s.InertiaRatio, 'f', 2)
                       + QStringLiteral("X motor inertia."));
    } else {
        // Held in kg m2; shown in the unit it is printed with.
        out.add(2, QStringLiteral("Load inertia:") + N(InertiaFromKgm2(s.LoadInertia, s.LoadInertiaUnit))
                       + InertiaUnitName(s.LoadInertiaUnit));
    }
    out.add(2, s.SmoothingOn ? QStringLiteral("Waveform smoothing on.") : QStringLiteral("Waveform smoothing off."));
    out.add(2, s.DampingOn ? QStringLiteral("Electronic damping on.") : QStringLiteral("Electronic damping off."));

    // commRow is a zero-based list row printed one-based, so row 0 appends 1; -1, no row selected,
    // leaves only the words Comm port.
    out.add(2, QStringLiteral("Comm port") + (in.commRow >= 0 ? N(in.commRow + 1) : QString()));
    return out.lines;
}
