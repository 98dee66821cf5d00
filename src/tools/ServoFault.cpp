/*
 * Builds the modal drive-fault window, a lamp with a caption for each bit of the fault window's
 * alarm word, and lets its caller light, read back and clear those lamps. The first LampsPerColumn
 * bits go down the left column with captions to their left, the rest down the right column with
 * captions to their right, all placed in twips and turned into pixels by Twips. ShowRedBoxes sets
 * every lamp from an alarm word and litWord reads the lamps back into one. Clear Fault hands the
 * clearing to FaultCommands, which darkens the lamps through the callback it is given; Close only
 * accepts the dialog.
 */
#include "ServoFault.h"

#include "AlarmLamp.h"
#include "AlarmWord.h"
#include "DialogControls.h"
#include "FaultCommands.h"
#include "FittedFont.h"
#include "Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Two columns of seven lamps: captions left of the first, right of the
// second. Places in twips: the window's inside, and the lamps inside the frame.
constexpr int LampsPerColumn = 7;
// 3735 by 3720 twips is 249 by 248 pixels at 15 twips a pixel.
constexpr int WindowWidth = 3735;
constexpr int WindowHeight = 3720;
constexpr int LampSize = 255;
constexpr int LampPitch = 240;
constexpr int FirstLampTop = 300;
// Left lamps stand at 1320 twips, right ones at 1560; the left captions end a CaptionGap short of
// 1320.
const int columnLefts[] = {1320, 1560};
constexpr int FrameLeft = 60;
constexpr int FrameTop = 600;
constexpr int FrameWidth = 3615;
constexpr int FrameHeight = 2160;
constexpr int CaptionGap = 60;  // between a caption and its lamp
// 1320 - 120 = 1200 twips (80 px) for a left caption, starting at CaptionGap.
constexpr int LeftCaptionWidth = 1320 - 2 * CaptionGap;
constexpr int RightCaptionLeft = 1560 + LampSize + CaptionGap;
// 3615 - (1560 + 255 + 60) - 60 = 1680 twips (112 px) for a right caption, starting at 1875.
constexpr int RightCaptionWidth = FrameWidth - RightCaptionLeft - CaptionGap;

}  // namespace

ServoFault::ServoFault(FaultCommands& faults, QWidget* parent) : QDialog(parent), m_faults(faults)
{
    setObjectName(QStringLiteral("ServoFault"));
    setWindowTitle(QStringLiteral("Drive Error"));
    setModal(true);
    setFixedSize(Twips(WindowWidth), Twips(WindowHeight));

    auto* intro = new QLabel(QStringLiteral("A drive fault has occurred.  Alarm codes are displayed below:"), this);
    intro->setObjectName(QStringLiteral("Label2"));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    intro->setGeometry(TwipsRect(120, 60, WindowWidth - 240, FrameTop - 60));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setAccessibleName(QStringLiteral("Alarm codes"));
    frame->setGeometry(TwipsRect(FrameLeft, FrameTop, FrameWidth, FrameHeight));
    // Captions are gathered first so that one font can be fitted to both sides before any label is
    // made.
    const int bits = AlarmWord::lampCount(AlarmView::FaultWindow);
    QStringList leftCaptions;
    QStringList rightCaptions;
    for (int bit = 0; bit < bits; ++bit)
        (bit < LampsPerColumn ? leftCaptions : rightCaptions) << AlarmWord::caption(AlarmView::FaultWindow, bit);
    // One size for all captions, small enough for the longest of each side.
    const QFont captionFont = FittedFont(FittedFont(font(), leftCaptions, Twips(LeftCaptionWidth)), rightCaptions,
                                         Twips(RightCaptionWidth));
    for (int bit = 0; bit < bits; ++bit) {
        const QString caption = AlarmWord::caption(AlarmView::FaultWindow, bit);
        auto* lamp = new AlarmLamp(caption, frame);
        lamp->setObjectName(QStringLiteral("RedSquare%1").arg(bit));
        auto* label = new QLabel(caption, frame);
        label->setObjectName(QStringLiteral("Label1_%1").arg(bit));
        // The label names the lamp beside it, so the caption belongs to that lamp rather than
        // floating free.
        label->setBuddy(lamp);
        label->setFont(captionFont);
        const bool first = bit < LampsPerColumn;
        // Rows repeat per column: bit 9 is row 9 % 7 = 2, top 300 + 240 * 2 = 780 twips (52 px),
        // in the right column.
        const int top = FirstLampTop + LampPitch * (bit % LampsPerColumn);
        lamp->move(Twips(columnLefts[first ? 0 : 1]), Twips(top));
        if (first) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Right-aligned so the left caption's text ends next to its lamp.
            label->setGeometry(TwipsRect(CaptionGap, top, LeftCaptionWidth, LampSize));
        } else {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setGeometry(TwipsRect(RightCaptionLeft, top, RightCaptionWidth, LampSize));
        }
        // A lamp's index in m_lamps is its bit number, which ShowRedBoxes and litWord rely on.
        m_lamps.append(lamp);
    }

    // 600 + 2160 + 120 = 2880 twips, just under the frame.
    constexpr int LegendTop = FrameTop + FrameHeight + 120;
    auto* legendLamp = new AlarmLamp(QStringLiteral("Alarm colour"), this);
    legendLamp->setObjectName(QStringLiteral("RedSquare128"));
    legendLamp->move(Twips(1080), Twips(LegendTop));
    auto* legendText = new QLabel(QStringLiteral("Indicates an alarm."), this);
    legendText->setObjectName(QStringLiteral("Label3"));
    legendText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text starts at 1080 + 255 + 60 = 1395 twips, 30 twips above the lamp and 60 taller, so
    // it stays centred on the lamp.
    legendText->setGeometry(TwipsRect(1080 + LampSize + CaptionGap, LegendTop - 30, 2280, LampSize + 60));

    // 2880 + 255 + 150 = 3285; the buttons end at 3660, 60 twips inside the window's 3720.
    constexpr int ButtonTop = LegendTop + LampSize + 150;
    constexpr int ButtonWidth = 1695;
    constexpr int ButtonHeight = 375;
    m_clear = MakeButton(this, QStringLiteral("ClearHistory"), QStringLiteral("Clear Fault"));
    m_clear->setGeometry(TwipsRect(120, ButtonTop, ButtonWidth, ButtonHeight));
    connect(m_clear, &QPushButton::clicked, this, &ServoFault::ClearHistory_Click);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("OK"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    // Enter presses Close.
    m_close->setDefault(true);
    // 3735 - 120 - 1695 = 1920 twips, mirroring Clear Fault's 120-twip margin on the right.
    m_close->setGeometry(TwipsRect(WindowWidth - 120 - ButtonWidth, ButtonTop, ButtonWidth, ButtonHeight));
    connect(m_close, &QPushButton::clicked, this, &ServoFault::OK_Click);
}

void ServoFault::ClearRedBoxes()
{
    for (AlarmLamp* lamp : std::as_const(m_lamps))
        lamp->setLit(false);
}

// Bit n of alarmWord lights lamp n; bits beyond the lamps are not looked at.
void ServoFault::ShowRedBoxes(int alarmWord)
{
    for (int bit = 0; bit < m_lamps.size(); ++bit)
        m_lamps.at(bit)->setLit(AlarmWord::isSet(alarmWord, bit));
}

// Lamps 0 and 3 filled give 1 + 8 = 9.
int ServoFault::litWord() const
{
    int word = 0;
    for (int bit = 0; bit < m_lamps.size(); ++bit)
        if (m_lamps.at(bit)->isFilled())
            word |= 1 << bit;
    return word;
}

void ServoFault::ClearHistory_Click()
{
    // The lamps stay as they are until FaultCommands calls back; if it never does, they stay lit.
    m_faults.ClearFault([this] { ClearRedBoxes(); });
}

void ServoFault::OK_Click()
{
    // Only closes the dialog; the fault and the lamps are left as they are.
    accept();
}
