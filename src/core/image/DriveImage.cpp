/*
 * Converts between Settings plus the database motor and the drive's fixed-size byte image, driven
 * by one table, ImageMap, whose rows give each field's offset, encoding, the value a download
 * writes and what an upload sets. DownloadString walks the table with writeField, and DecodeImage
 * walks it with readField through a ByteReader in the same order, so row order must equal byte
 * order, which ImageMapIsContiguous checks. The last two bytes hold a 16-bit byte sum that
 * AddChecksum writes and ChecksumGood tests. ARfreq derives the frequency written at bytes 76-77
 * from motor torque and total inertia, and CalcLoadInertia inverts that relation.
 */
#include "DriveImage.h"

#include "Codecs.h"
#include "ImageFields.h"
#include "Rounding.h"
#include "Units.h"

#include <algorithm>
#include <cmath>

namespace {

// The image ends with the two checksum bytes, which no field in the table covers.
constexpr int SettingsBytes = DriveImageSize - 2;  // bytes 0..158

// A field's value on its way into or out of the image: a number, or the text
// of a C13 field.
struct Value {
    // Implicit constructors let a put function return either a number or a QString; each Value
    // carries one of them, and the other member keeps its default.
    Value(double n) : num(n) {}
    Value(const QString& t) : text(t) {}
    double num = 0.0;
    QString text;
};

// What the encoder reads besides the settings.
struct EncodeIn {
    // Holds references only, so an EncodeIn must not outlive the Settings and record it was built
    // from.
    const Settings& s;
    const MotorRecord& db;
    bool custom;  // the custom motor is the motor in use
    // Computed once by DownloadString, then written by the row at byte 76.
    int arFreq;
};

// What the decoder fills: the settings, and what it gathers on the way.
struct DecodeOut {
    Settings& s;
    // A fresh record filled from bytes 124..158 and handed back in DecodedImage; the caller's own
    // database record is not touched.
    MotorRecord db;
    int arFrequency = 0;
    int controlCode = 0;   // byte 44, applied once byte 45 is known
    int regenWattsRaw = 0; // bytes 66-67 as read
};

using Put = Value (*)(const EncodeIn&);
using Take = void (*)(DecodeOut&, const Value&);

// A row pairs the download and upload of one field. Takes run in table order, so a take may read
// what an earlier take left in DecodeOut: byte 45 uses byte 44's code, and byte 70 uses the watts
// from byte 66.
struct ImageField {
    int offset;
    Enc enc;
    Put put;    // the value the download writes
    Take take;  // what the upload sets from the value read
};

int asInt(const Value& v) { return RoundToInt(v.num); }
bool bit(int value, int mask) { return (value & mask) != 0; }
int clampInt(const Value& v, int lo, int hi) { return std::clamp(asInt(v), lo, hi); }
// Used where the upload restores nothing: bytes 8 and 10 repeat the gain and phase of whichever
// motor is in use, and the upload reads those values from the custom block (88, 90) and the
// database block (124, 126) instead.
void ignore(DecodeOut&, const Value&) {}

// Byte 7.
int flagByte(const Settings& s)
{
    // Bit 1 damping, bit 2 smoothing, three bits from 4 to 16 the load inertia unit, 32 encoder
    // direction, 128 inertia as ratio; bit 64 stays 0. Example: damping on, unit 2 and ratio on
    // give 1 + 8 + 128 = 137.
    return (s.DampingOn ? 1 : 0) | (s.SmoothingOn ? 2 : 0) | ((s.LoadInertiaUnit & 7) << 2)
           | (s.EncoderDirCW ? 32 : 0) | (s.InertiaAsRatio ? 128 : 0);
}

void takeFlagByte(Settings& s, int b)
{
    s.DampingOn = bit(b, 1);
    s.SmoothingOn = bit(b, 2);
    // The unit bits can hold up to 7, but only 0..3 are kept: a byte with 20 in those bits gives
    // 5, read as 3.
    s.LoadInertiaUnit = static_cast<std::int16_t>(std::min((b & 28) / 4, 3));
    s.EncoderDirCW = bit(b, 32);
    s.InertiaAsRatio = bit(b, 128);
}

// Bytes 20-21. The drive does not use stall prevention in stand-alone step
// positioning, so the image leaves it off there.
int stallWord(const Settings& s)
{
    const bool prevent = s.StallPrevent && !IsStepPositioning(s);
    return (s.StallDetect ? 1 : 0) | (prevent ? 2 : 0) | (s.HardStopFault ? 4 : 0)
           | (s.EncoderSingleEnded ? 1024 : 0);
}

void takeStallWord(Settings& s, int w)
{
    // Bits other than 1, 2, 4 and 1024 are dropped on upload.
    s.StallDetect = bit(w, 1);
    s.StallPrevent = bit(w, 2);
    s.HardStopFault = bit(w, 4);
    s.EncoderSingleEnded = bit(w, 1024);
}

// Byte 44: stand-alone velocity packs its three switches into the code.
int controlCode(const Settings& s)
{
    // Example: analog off, two speeds on and the run/stop input on give 11 + 2 + 1 + 4 = 18;
    // analog on with both other switches off gives 11. DecodeControlMode unpacks codes 11..18
    // again.
    if (s.OperatingMode == 3 && s.ControlMode == 11)
        return 11 + (s.VelTwoSpeeds ? 2 : 0) + (s.VelRunStopInput ? 1 : 0) + (s.VelAnalog ? 0 : 4);
    return s.ControlMode;
}

// Runs once byte 45 has given the operating mode. Only stand-alone packs the
// velocity switches into the code; in TMX and J modes the code is the drive's
// power-up mode and goes back unchanged on the next download.
void applyControlCode(DecodeOut& o)
{
    // Outside operating mode 3 the control code is kept as read; in modes 2 and 7 a code that is a
    // power-up code also becomes PowerUpMode, and any other code leaves PowerUpMode at the value
    // it had.
    o.s.ControlMode = o.controlCode;
    if (o.s.OperatingMode == 3)
        DecodeControlMode(o.s);
    else if ((o.s.OperatingMode == 2 || o.s.OperatingMode == 7) && IsPowerUpCode(o.controlCode))
        o.s.PowerUpMode = o.controlCode;
}

int addressCode(const QString& address)
{
    // An empty address writes the code of '!'.
    return address.isEmpty() ? '!' : address.at(0).unicode();
}

double noiseFilterHz(int b)
{
    // The byte is a divisor of 15000; 0 falls back. Example: byte 250 reads as 15000 / 250 = 60
    // Hz, and the download writes 60 Hz as 15000 / 60 = 250.
    return b == 0 ? NoiseFilterFallbackHz : RoundToInt(15000.0 / b);
}

// Bytes 58-59 hold the analog filter as the drive's filter coefficient.
double analogFilterCoefficient(double hz)
{
    // Example: 1400 Hz gives 72090 / (1 + 2.2) = 22528.125, written as 22528.
    return 72090.0 / (1400.0 / hz + 2.2);
}

double analogFilterHz(int coefficient)
{
    // A coefficient of 0 is taken as 1, so the division below never divides by zero.
    const double c = coefficient == 0 ? 1 : coefficient;
    const double denominator = 72090.0 / c - 2.2;
    // A coefficient past 72090 / 2.2 stands for no filtering at all: the top.
    if (denominator <= 0)
        return 16000;
    // Example: coefficient 22528 gives 72090 / 22528 - 2.2 ≈ 1.0000178, and 1400 / 1.0000178
    // rounds back to 1400, the value the download started from. The result is then limited to
    // 1..16000.
    return LimitVal(static_cast<double>(RoundToInt(1400.0 / denominator)), 1, 16000);
}

// Bytes 14-15 hold the idle current in hundredths of an amp, written as IdleCurrentPct *
// RunCurrent: 50% of 2 A goes as 100. It is read back as a share of RunCurrent, which the row at
// byte 12 has already set: 100 / 100 / 2 * 100 = 50%, capped at 90%.
int idlePercent(const Settings& s, int idleCentiamps)
{
    // Without a running current there is no share to take.
    if (s.RunCurrent <= 0)
        return 0;
    return RoundToInt(LimitVal(idleCentiamps / 100.0 / s.RunCurrent * 100.0, 0, 90));
}

void takeRegenSecs(DecodeOut& o, int raw)
{
    // The time is held in units of 1/4000 s: 1250 reads as 0.3125 s.
    o.s.RegenResSecs = raw / 4000.0;
    // Only the exact values the download writes for the internal resistor (50 W, 40 ohm, 1250)
    // read back as internal; this relies on the rows at bytes 66 and 68 running before this one.
    o.s.RegenExternal = !(o.regenWattsRaw == 50 && o.s.RegenResOhms == 40 && raw == 1250);
}

QString customName(const QString& text)
{
    // readField has already cut trailing spaces, so a name of all blanks arrives empty and reads
    // as custom motor.
    return text.isEmpty() ? QStringLiteral("custom motor") : text;
}

std::int16_t unitCode(const Value& v, int top)
{
    // Unit codes outside 0..top are clamped: a torque unit byte of 9 reads as 4.
    return static_cast<std::int16_t>(clampInt(v, 0, top));
}

// The byte map. Every row: where, how, what the download writes, what the
// upload sets. Rows are in index order and cover bytes 0..158 without gaps.
const ImageField ImageMap[] = {
    {0, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.MaxTorquePct; },
     [](DecodeOut& o, const Value& v) { o.s.MaxTorquePct = asInt(v); }},
    {2, Enc::U8, [](const EncodeIn& i) -> Value { return 15000.0 / i.s.NoiseFilterHz; },
     [](DecodeOut& o, const Value& v) { o.s.NoiseFilterHz = static_cast<int>(noiseFilterHz(asInt(v))); }},
    {3, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.VelSpeed * 60 * 4; },
     [](DecodeOut& o, const Value& v) { o.s.VelSpeed = v.num / 60 / 4; }},
    {5, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.StepFilterHz * 10.0; },
     [](DecodeOut& o, const Value& v) { o.s.StepFilterHz = RoundToInt(v.num / 10); }},
    {7, Enc::U8, [](const EncodeIn& i) -> Value { return flagByte(i.s); },
     [](DecodeOut& o, const Value& v) { takeFlagByte(o.s, asInt(v)); }},
    {8, Enc::U16,
     [](const EncodeIn& i) -> Value { return i.custom ? i.s.CustomHarmonicGain : i.db.harmonicGain; }, ignore},
    {10, Enc::U16s,
     [](const EncodeIn& i) -> Value { return i.custom ? i.s.CustomHarmonicPhase : i.db.harmonicPhase; }, ignore},
    {12, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.RunCurrent * 100; },
     [](DecodeOut& o, const Value& v) { o.s.RunCurrent = v.num / 100; }},
    {14, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.IdleCurrentPct * i.s.RunCurrent; },
     [](DecodeOut& o, const Value& v) { o.s.IdleCurrentPct = idlePercent(o.s, asInt(v)); }},
    {16, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.VelSpeed2 * 60 * 4; },
     [](DecodeOut& o, const Value& v) { o.s.VelSpeed2 = v.num / 60 / 4; }},
    {18, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.MaxAccel * 60 / 10; },
     [](DecodeOut& o, const Value& v) { o.s.MaxAccel = v.num / 60 * 10; }},
    {20, Enc::U16, [](const EncodeIn& i) -> Value { return stallWord(i.s); },
     [](DecodeOut& o, const Value& v) { takeStallWord(o.s, asInt(v)); }},
    {22, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.EncoderCounts; },
     [](DecodeOut& o, const Value& v) { o.s.EncoderCounts = asInt(v); }},
    {24, Enc::U16,
     [](const EncodeIn& i) -> Value { return (i.custom ? i.s.CustomLeadAngleRps : i.db.leadangleRps) * 240.0; },
     [](DecodeOut& o, const Value& v) { o.s.UploadLeadAngleRps = static_cast<float>(v.num / 240); }},
    {26, Enc::U16,
     [](const EncodeIn& i) -> Value { return i.custom ? i.s.CustomLeadAngleDeg : i.db.leadangleDeg; },
     [](DecodeOut& o, const Value& v) { o.s.UploadLeadAngleDeg = static_cast<float>(v.num); }},
    {28, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.HardStopTimeMs; },
     [](DecodeOut& o, const Value& v) { o.s.HardStopTimeMs = asInt(v); }},
    {30, Enc::S16, [](const EncodeIn& i) -> Value { return i.s.AnalogScale * 4 * 60; },
     [](DecodeOut& o, const Value& v) { o.s.AnalogScale = v.num / 4 / 60; }},
    {32, Enc::S16, [](const EncodeIn& i) -> Value { return i.s.AnalogOffset * 2.0; },
     [](DecodeOut& o, const Value& v) { o.s.AnalogOffset = RoundToInt(v.num / 2); }},
    {34, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.VelAccel * 60 / 10; },
     [](DecodeOut& o, const Value& v) { o.s.VelAccel = v.num / 60 * 10; }},
    {36, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.VelDecel * 60 / 10; },
     [](DecodeOut& o, const Value& v) { o.s.VelDecel = v.num / 60 * 10; }},
    {38, Enc::U8,
     [](const EncodeIn& i) -> Value { return std::clamp<int>(i.s.AnalogRange, 0, 3) + (i.s.VelocitySettingsSet ? 0 : 128); },
     [](DecodeOut& o, const Value& v) {
         // The low seven bits hold the range, capped at 3; bit 128 set means VelocitySettingsSet
         // is false, the opposite of the other flags.
         o.s.AnalogRange = static_cast<std::int16_t>(std::min(asInt(v) & 127, 3));
         o.s.VelocitySettingsSet = !bit(asInt(v), 128);
     }},
    {39, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.AnalogDeadband; },
     [](DecodeOut& o, const Value& v) { o.s.AnalogDeadband = asInt(v); }},
    {40, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.BrakeReleaseDelay; },
     [](DecodeOut& o, const Value& v) { o.s.BrakeReleaseDelay = asInt(v); }},
    {42, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.BrakeEngageDelay; },
     [](DecodeOut& o, const Value& v) { o.s.BrakeEngageDelay = asInt(v); }},
    {44, Enc::U8, [](const EncodeIn& i) -> Value { return controlCode(i.s); },
     [](DecodeOut& o, const Value& v) { o.controlCode = asInt(v); }},
    {45, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.OperatingMode; },
     [](DecodeOut& o, const Value& v) {
         // The operating mode arrives one byte after the control code, so the code saved by the
         // row at byte 44 can only be applied here; swapping these two rows would apply it with
         // the previous operating mode.
         o.s.OperatingMode = asInt(v);
         applyControlCode(o);
     }},
    {46, Enc::U8,
     [](const EncodeIn& i) -> Value { return std::clamp(i.s.PulseType, 0, 2) + (i.s.QuadDirBLeadsA ? 4 : 0); },
     [](DecodeOut& o, const Value& v) {
         // The two low bits hold the pulse type, with 3 read as 2; bit 4 is the quadrature
         // direction.
         o.s.PulseType = std::min(asInt(v) & 3, 2);
         o.s.QuadDirBLeadsA = bit(asInt(v), 4);
     }},
    {47, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.StepsPerRev; },
     [](DecodeOut& o, const Value& v) { o.s.StepsPerRev = asInt(v); }},
    {49, Enc::U8, [](const EncodeIn& i) -> Value { return addressCode(i.s.Rs485Address); },
     [](DecodeOut& o, const Value& v) { o.s.Rs485Address = Rs485AddressFromCode(asInt(v)); }},
    // A hub drives the I/O itself: its five function bytes are always 3.
    {50, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.OperatingMode == 4 ? 3 : i.s.EnableInputMode; },
     [](DecodeOut& o, const Value& v) { o.s.EnableInputMode = clampInt(v, 1, 3); }},
    {51, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.OperatingMode == 4 ? 3 : i.s.AlarmResetMode; },
     [](DecodeOut& o, const Value& v) { o.s.AlarmResetMode = clampInt(v, 1, 3); }},
    {52, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.OperatingMode == 4 ? 3 : i.s.AlarmOutputMode; },
     [](DecodeOut& o, const Value& v) { o.s.AlarmOutputMode = clampInt(v, 1, 3); }},
    {53, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.OperatingMode == 4 ? 3 : i.s.BrakeOutputMode; },
     [](DecodeOut& o, const Value& v) { o.s.BrakeOutputMode = clampInt(v, 1, 3); }},
    {54, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.OperatingMode == 4 ? 3 : i.s.MotionOutputMode; },
     [](DecodeOut& o, const Value& v) { o.s.MotionOutputMode = clampInt(v, 1, 8); }},
    {55, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.LimitMode; },
     [](DecodeOut& o, const Value& v) { o.s.LimitMode = clampInt(v, 1, 3); }},
    {56, Enc::U16s, [](const EncodeIn& i) -> Value { return i.s.DriveWord56; },
     [](DecodeOut& o, const Value& v) { o.s.DriveWord56 = asInt(v); }},
    {58, Enc::U16, [](const EncodeIn& i) -> Value { return analogFilterCoefficient(i.s.AnalogFilterHz); },
     [](DecodeOut& o, const Value& v) { o.s.AnalogFilterHz = analogFilterHz(asInt(v)); }},
    {60, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.TxDelay; },
     [](DecodeOut& o, const Value& v) { o.s.TxDelay = asInt(v); }},
    {62, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.ProtocolFlags; },
     [](DecodeOut& o, const Value& v) { o.s.ProtocolFlags = asInt(v) & 55; }},
    {64, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.BitRateCode; },
     [](DecodeOut& o, const Value& v) { o.s.BitRateCode = clampInt(v, 1, 5); }},
    // The internal resistor goes as 50 W, 40 ohm, 1250 (0.3125 s).
    {66, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.RegenExternal ? i.s.RegenResWatts : 50; },
     [](DecodeOut& o, const Value& v) {
         // The raw watts are kept for takeRegenSecs, which runs two rows later and decides from
         // them whether the resistor is external.
         o.regenWattsRaw = asInt(v);
         o.s.RegenResWatts = v.num;
     }},
    {68, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.RegenExternal ? i.s.RegenResOhms : 40; },
     [](DecodeOut& o, const Value& v) { o.s.RegenResOhms = v.num; }},
    {70, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.RegenExternal ? i.s.RegenResSecs * 4000 : 1250; },
     [](DecodeOut& o, const Value& v) { takeRegenSecs(o, asInt(v)); }},
    {72, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.IdleDelay / 0.001; },
     [](DecodeOut& o, const Value& v) { o.s.IdleDelay = v.num * 0.001; }},
    {74, Enc::U16, [](const EncodeIn&) -> Value { return ARgain(); }, ignore},
    {76, Enc::U16, [](const EncodeIn& i) -> Value { return i.arFreq; },
     [](DecodeOut& o, const Value& v) { o.arFrequency = asInt(v); }},
    {78, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.DriveWord78; },
     [](DecodeOut& o, const Value& v) { o.s.DriveWord78 = asInt(v); }},
    {80, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.DriveWord80; },
     [](DecodeOut& o, const Value& v) { o.s.DriveWord80 = asInt(v); }},
    {82, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.DriveWord82; },
     [](DecodeOut& o, const Value& v) { o.s.DriveWord82 = asInt(v); }},
    {84, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.DriveWord84; },
     [](DecodeOut& o, const Value& v) { o.s.DriveWord84 = asInt(v); }},
    {86, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.DriveWord86; },
     [](DecodeOut& o, const Value& v) { o.s.DriveWord86 = asInt(v); }},
    // Bytes 88..123: the custom motor, whichever motor is in use.
    {88, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.CustomHarmonicGain; },
     [](DecodeOut& o, const Value& v) { o.s.CustomHarmonicGain = asInt(v); }},
    {90, Enc::U16s, [](const EncodeIn& i) -> Value { return i.s.CustomHarmonicPhase; },
     [](DecodeOut& o, const Value& v) { o.s.CustomHarmonicPhase = asInt(v); }},
    {92, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.CustomMotorCurrent * 100; },
     [](DecodeOut& o, const Value& v) { o.s.CustomMotorCurrent = v.num / 100; }},
    {94, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.CustomTorqueUnit; },
     [](DecodeOut& o, const Value& v) { o.s.CustomTorqueUnit = unitCode(v, 4); }},
    {95, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.CustomInertiaUnit; },
     [](DecodeOut& o, const Value& v) { o.s.CustomInertiaUnit = unitCode(v, 3); }},
    {96, Enc::F4, [](const EncodeIn& i) -> Value { return i.s.CustomMotorTorque; },
     [](DecodeOut& o, const Value& v) { o.s.CustomMotorTorque = v.num; }},
    {100, Enc::F4, [](const EncodeIn& i) -> Value { return i.s.CustomMotorInertia; },
     [](DecodeOut& o, const Value& v) { o.s.CustomMotorInertia = v.num; }},
    {104, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.CustomMotorMaxVolts * 10; },
     [](DecodeOut& o, const Value& v) { o.s.CustomMotorMaxVolts = v.num / 10; }},
    {106, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.CustomLeadAngleRps * 60.0 * 4; },
     [](DecodeOut& o, const Value& v) { o.s.CustomLeadAngleRps = RoundToInt(v.num / 240); }},
    {108, Enc::U16, [](const EncodeIn& i) -> Value { return i.s.CustomLeadAngleDeg; },
     [](DecodeOut& o, const Value& v) { o.s.CustomLeadAngleDeg = asInt(v); }},
    {110, Enc::C13, [](const EncodeIn& i) -> Value { return i.s.CustomMotorName; },
     [](DecodeOut& o, const Value& v) { o.s.CustomMotorName = customName(v.text); }},
    {123, Enc::U8, [](const EncodeIn& i) -> Value { return i.s.UseCustomMotor ? 1 : 0; },
     [](DecodeOut& o, const Value& v) { o.s.UseCustomMotor = asInt(v) == 1; }},
    // Bytes 124..158: the database's current record.
    {124, Enc::U16, [](const EncodeIn& i) -> Value { return i.db.harmonicGain; },
     [](DecodeOut& o, const Value& v) { o.db.harmonicGain = asInt(v); }},
    {126, Enc::U16s, [](const EncodeIn& i) -> Value { return i.db.harmonicPhase; },
     [](DecodeOut& o, const Value& v) { o.db.harmonicPhase = asInt(v); }},
    {128, Enc::U16, [](const EncodeIn& i) -> Value { return static_cast<double>(static_cast<float>(i.db.current)) * 100; },
     [](DecodeOut& o, const Value& v) { o.db.current = v.num / 100; }},
    {130, Enc::U8, [](const EncodeIn& i) -> Value { return i.db.TorqueUnit; },
     [](DecodeOut& o, const Value& v) { o.db.TorqueUnit = unitCode(v, 4); }},
    {131, Enc::U8, [](const EncodeIn& i) -> Value { return i.db.InertiaUnit; },
     [](DecodeOut& o, const Value& v) { o.db.InertiaUnit = unitCode(v, 3); }},
    {132, Enc::F4, [](const EncodeIn& i) -> Value { return i.db.Torque; },
     [](DecodeOut& o, const Value& v) { o.db.Torque = v.num; }},
    {136, Enc::F4, [](const EncodeIn& i) -> Value { return i.db.inertia; },
     [](DecodeOut& o, const Value& v) { o.db.inertia = v.num; }},
    {140, Enc::U16, [](const EncodeIn& i) -> Value { return i.db.PWMmaxPct * 10; },
     [](DecodeOut& o, const Value& v) { o.db.PWMmaxPct = v.num / 10; }},
    {142, Enc::U16, [](const EncodeIn& i) -> Value { return i.db.leadangleRps * 240.0; },
     [](DecodeOut& o, const Value& v) { o.db.leadangleRps = RoundToInt(v.num / 240); }},
    {144, Enc::U16, [](const EncodeIn& i) -> Value { return i.db.leadangleDeg; },
     [](DecodeOut& o, const Value& v) { o.db.leadangleDeg = asInt(v); }},
    {146, Enc::C13, [](const EncodeIn& i) -> Value { return i.db.partNumber; },
     [](DecodeOut& o, const Value& v) { o.db.partNumber = v.text; }},
};

// Numbers are rounded half to even and held inside what their field can
// carry, so an out-of-range setting never wraps into nonsense.
int heldInField(const Value& v, Enc enc)
{
    // The span comes from EncodedSpan for the field's encoding, so a value past it is stored at
    // the nearest end of the span.
    const FieldSpan span = EncodedSpan(enc);
    return std::clamp(RoundToInt(v.num), static_cast<int>(span.min), static_cast<int>(span.max));
}

// Writes one field.
void writeField(QByteArray& image, const ImageField& f, const Value& v)
{
    // A writable reference to one byte relative to the field's offset; the image must already be
    // full size, as DownloadString makes it.
    auto out = [&](int k) -> std::uint8_t& { return reinterpret_cast<std::uint8_t&>(image[f.offset + k]); };
    switch (f.enc) {
    case Enc::U8: out(0) = static_cast<std::uint8_t>(heldInField(v, f.enc)); break;
    case Enc::U16: SplitNum16(heldInField(v, f.enc), out(0), out(1)); break;
    case Enc::S16: SignedString16(heldInField(v, f.enc), out(0), out(1)); break;
    case Enc::U16s: SplitNum16(heldInField(v, f.enc), out(0), out(1)); break;
    // F4 fields skip rounding and holding: the number is split as a float as it stands.
    case Enc::F4: SplitFloat(v.num, out(0), out(1), out(2), out(3)); break;
    case Enc::C13: {
        // The text goes through PlainImageText, is padded with spaces or cut to exactly
        // ImageTextLength characters, and is written as Latin-1 bytes.
        const QByteArray text = PlainImageText(v.text).leftJustified(ImageTextLength, QLatin1Char(' '), true).toLatin1();
        for (int k = 0; k < ImageTextLength; ++k)
            image[f.offset + k] = text.at(k);
        break;
    }
    }
}

Value readField(ByteReader& in, Enc enc)
{
    switch (enc) {
    case Enc::U8: return static_cast<double>(in.Str2Num8());
    case Enc::U16: return static_cast<double>(in.Str2Num16());
    case Enc::S16: return static_cast<double>(in.SignedStr2Num16());
    case Enc::U16s: return static_cast<double>(in.Str2Num16Signed());
    case Enc::F4: return in.Str2Float();
    case Enc::C13: {
        QString text;
        // Exactly ImageTextLength bytes are read even for a short name, so the reader stays
        // aligned for the next field.
        for (int k = 0; k < ImageTextLength; ++k)
            text.append(QChar(in.Str2Num8()));
        // Removes the padding; a name that really ended in spaces loses those too.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return NoBadChars(text);
    }
    }
    return 0.0;
}

bool customInUse(const Settings& s)
{
    return s.UseCustomMotor;
}

// Rotor inertia (kg m2) and torque (N m) of the motor in use.
double rotorInertia(const Settings& s, const MotorRecord& db)
{
    return customInUse(s) ? InertiaToKgm2(s.CustomMotorInertia, s.CustomInertiaUnit)
                          : InertiaToKgm2(db.inertia, db.InertiaUnit);
}

double motorTorque(const Settings& s, const MotorRecord& db)
{
    return customInUse(s) ? TorqueToNm(s.CustomMotorTorque, s.CustomTorqueUnit)
                          : TorqueToNm(db.Torque, db.TorqueUnit);
}

}  // namespace

// Returns whether the setting was changed, so the caller knows. stallWord already leaves the bit
// out of the image in step positioning; this makes the Settings agree with what is sent.
bool ClearStallPreventForDownload(Settings& s)
{
    if (!s.StallPrevent || !IsStepPositioning(s))
        return false;
    s.StallPrevent = false;
    return true;
}

QByteArray DownloadString(const Settings& s, const MotorRecord& dbMotor)
{
    // The image starts all zero, so the two checksum bytes stay 0 until AddChecksum fills them.
    QByteArray image(DriveImageSize, '\0');
    const EncodeIn in{s, dbMotor, customInUse(s), ARfreq(s, dbMotor)};
    for (const ImageField& f : ImageMap)
        writeField(image, f, f.put(in));
    return image;
}

// Adds every byte except the last two, as unsigned values; an array shorter than two bytes sums to
// 0 because the loop never runs.
int ByteSum(const QByteArray& bytes)
{
    int sum = 0;
    for (int i = 0; i < bytes.size() - 2; ++i)
        sum += static_cast<std::uint8_t>(bytes.at(i));
    return sum;
}

void AddChecksum(QByteArray& image)
{
    if (image.size() < 2)
        return;
    // Only the low 16 bits are stored, high byte first: a sum of 70000 keeps 70000 - 65536 = 4464,
    // written as 17 and 112.
    const int sum = ByteSum(image) & 0xFFFF;
    image[image.size() - 2] = static_cast<char>(sum >> 8);
    image[image.size() - 1] = static_cast<char>(sum & 0xFF);
}

bool ChecksumGood(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return false;
    const int n = static_cast<int>(bytes.size());
    // Read high byte first, the order AddChecksum writes.
    const int stored = static_cast<std::uint8_t>(bytes.at(n - 2)) * 256 + static_cast<std::uint8_t>(bytes.at(n - 1));
    return stored == (ByteSum(bytes) & 0xFFFF);
}

DecodedImage DecodeImage(const QByteArray& image, Settings& s)
{
    // The caller's settings are changed in place as each row is read, while the motor record
    // starts from a default.
    DecodeOut out{s, MotorRecord(), 0, 0, 0};
    ByteReader in(image, 0);
    for (const ImageField& f : ImageMap)
        f.take(out, readField(in, f.enc));
    DecodedImage result;
    result.databaseMotor = out.db;
    result.arFrequency = out.arFrequency;
    return result;
}

bool ImageMapIsContiguous()
{
    int next = 0;
    for (const ImageField& f : ImageMap) {
        // Example: the row at byte 7 is U8, so the next row must start at byte 8; a gap, an
        // overlap or a missing function fails the check.
        if (f.offset != next || !f.put || !f.take)
            return false;
        next += EncodedSize(f.enc);
    }
    return next == SettingsBytes;
}

void DecodeControlMode(Settings& s)
{
    // Only 11..18 are packed velocity codes; any other code is left as it is.
    if (s.ControlMode < 11 || s.ControlMode > 18)
        return;
    // Example: code 18 gives m = 7, so analog is off and both two speeds and the run/stop input
    // are on.
    const int m = s.ControlMode - 11;
    s.ControlMode = 11;
    s.VelAnalog = (m & 4) == 0;
    s.VelTwoSpeeds = (m & 2) != 0;
    s.VelRunStopInput = (m & 1) != 0;
}

int ARgain()
{
    // A fixed value written at bytes 74-75; the upload ignores it.
    return 12000;
}

int ARfreq(const Settings& s, const MotorRecord& dbMotor)
{
    const double jrot = rotorInertia(s, dbMotor);
    // Total inertia in kg m2. As a ratio the load is InertiaRatio times the rotor, so the total is
    // (ratio + 1) times the rotor; otherwise LoadInertia is added to the rotor.
    const double jtot = s.InertiaAsRatio ? (s.InertiaRatio + 1) * jrot : s.LoadInertia + jrot;
    // A zero, negative or NaN total gives 200, since the test is written so that NaN also fails
    // it.
    if (!(jtot > 0))
        return 200;
    // f = sqrt(50 * torque / jtot) / (2 * pi). Example: 1 N m with jtot 0.0002 kg m2 gives
    // sqrt(250000) = 500, and 500 / 6.2832 ≈ 79.6 rounds to 80.
    const double f = std::sqrt(50 * motorTorque(s, dbMotor) / jtot) / 2 / 3.1416;
    // Bytes 76-77 carry 1..65535 Hz; a torque of 0 or less has no frequency.
    return std::clamp(RoundToInt(f), 1, 65535);
}

void CalcLoadInertia(double frequency, Settings& s, const MotorRecord& dbMotor)
{
    const double jrot = rotorInertia(s, dbMotor);
    const double torque = motorTorque(s, dbMotor);
    double jtot = 0;
    // Inverts the ARfreq formula, jtot = 50 * torque / (2 * pi * f)^2; a frequency of 0 leaves
    // jtot at 0.
    if (frequency != 0)
        jtot = (50 * torque) / std::pow(frequency * 6.2832, 2);
    if (s.InertiaAsRatio) {
        // With a rotor inertia of 0 no ratio can be formed, and InertiaRatio keeps its value.
        if (jrot != 0)
            s.InertiaRatio = jtot / jrot - 1;
    } else {
        // The result goes below zero when the frequency implies less total inertia than the rotor
        // alone.
        s.LoadInertia = jtot - jrot;
    }
}
