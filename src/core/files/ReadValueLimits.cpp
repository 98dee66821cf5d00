#include "ReadValueLimits.h"

#include "DriveImage.h"
#include "SettingRanges.h"

namespace {

// A name read from a file keeps every character as written, trailing blanks
// and letters beyond ASCII included; only control characters, which no
// name shows, are dropped. The drive image alone cuts names to its plain
// 13 characters, when it is built.
QString WithoutControlChars(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            out.append(c);
    }
    return out;
}

}  // namespace

void LimitReadSettings(Settings& s)
{
    // A noise filter below the lowest the drive image carries comes from no
    // drive: such a file holds no usable filter, and it is read as the
    // drive's own fallback. Every filter an upload can give (59 Hz and up)
    // is kept as the file holds it; the range holds it at 15000 Hz above.
    if (s.NoiseFilterHz < LowestNoiseFilterHz)
        s.NoiseFilterHz = NoiseFilterFallbackHz;
    HoldInRanges(s);
    // A zero step filter would stop the drive's step input; 0 has always
    // been read as 1.
    if (s.StepFilterHz == 0)
        s.StepFilterHz = 1;
    // The power-up mode is a row of the TMX dialog's list, which the upload
    // too only ever sets to a code of that list.
    if (!IsPowerUpCode(s.PowerUpMode))
        s.PowerUpMode = Settings().PowerUpMode;
    // The drive knows only these protocol bits, as the upload keeps them.
    s.ProtocolFlags &= 55;
    s.CustomMotorName = WithoutControlChars(s.CustomMotorName);
    // The address is one character, as the drive takes it.
    s.Rs485Address = Rs485AddressFromCode(s.Rs485Address.isEmpty() ? 0 : s.Rs485Address.at(0).unicode());
}

void LimitReadMotor(MotorRecord& m)
{
    HoldInRanges(m);
    m.partNumber = WithoutControlChars(m.partNumber);
}
