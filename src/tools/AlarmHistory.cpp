/*
 * Builds a modal dialog that shows the drive's alarm history as a grid of lamps: a column for each
 * history code and a row for each alarm bit, with the captions on the left, and a legend and two
 * buttons below. The lamps are appended code by code into m_lamps and read back at 16 per code
 * plus the bit, which is how both lamp() and DispAlarmHistory find them. DispAlarmHistory colours
 * each lamp from a drive reply. Clear History asks FaultCommands to clear the history and redraws
 * from the reply that comes back.
 */
#include "AlarmHistory.h"

#include "AlarmLamp.h"
#include "AlarmWord.h"
#include "DialogControls.h"
#include "FaultCommands.h"
#include "FittedFont.h"
#include "Twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Places in twips inside the window: a column of lamps for each alarm
// code, a row for each bit, at the lamps' pitch.
constexpr int WindowWidth = 4515;
constexpr int WindowHeight = 5385;
constexpr int LampSize = 255;
constexpr int LampPitch = 240;
constexpr int FirstLampLeft = 2400;
constexpr int FirstLampTop = 360;
constexpr int HeadingTop = 120;
constexpr int CaptionLeft = 60;
// Leaves 60 twips on each side of the caption column: 2400 - 60 - 60 = 2280 twips.
constexpr int CaptionWidth = FirstLampLeft - CaptionLeft - 60;

}  // namespace

AlarmHistory::AlarmHistory(FaultCommands& faults, QWidget* parent) : QDialog(parent), m_faults(faults)
{
    setObjectName(QStringLiteral("AlarmHistory"));
    setWindowTitle(QStringLiteral("Alarm History"));
    setModal(true);
    setFixedSize(Twips(WindowWidth), Twips(WindowHeight));

    for (int word = 0; word < AlarmWord::kHistoryWords; ++word) {
        // Word 0 is headed "1", matching the "code 1 is the most recent" legend and the 1-based
        // code taken by lamp().
        auto* heading = new QLabel(QString::number(word + 1), this);
        heading->setObjectName(QStringLiteral("AlarmNum%1").arg(word));
        heading->setAlignment(Qt::AlignCenter);
        heading->setGeometry(TwipsRect(FirstLampLeft + LampPitch * word, HeadingTop, LampSize, LampPitch));
    }
    const int bits = AlarmWord::lampCount(AlarmView::AlarmHistory);
    // All captions are gathered first so that one font, fitted to the widest caption, serves every
    // row alike.
    QStringList captions;
    for (int bit = 0; bit < bits; ++bit)
        captions << AlarmWord::caption(AlarmView::AlarmHistory, bit);
    const QFont captionFont = FittedFont(font(), captions, Twips(CaptionWidth));
    for (int bit = 0; bit < bits; ++bit) {
        auto* label = new QLabel(captions.at(bit), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(bit));
        label->setFont(captionFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(TwipsRect(CaptionLeft, FirstLampTop + LampPitch * bit, CaptionWidth, LampSize));
    }
    for (int word = 0; word < AlarmWord::kHistoryWords; ++word) {
        for (int bit = 0; bit < bits; ++bit) {
            // The accessible name joins the bit's caption and the code number, so each lamp reads
            // as a distinct alarm such as "<caption>, code 1".
            auto* lamp = new AlarmLamp(QStringLiteral("%1, code %2").arg(captions.at(bit)).arg(word + 1), this);
            lamp->setObjectName(QStringLiteral("RedSquare%1").arg(16 * word + bit));
            lamp->move(Twips(FirstLampLeft + LampPitch * word), Twips(FirstLampTop + LampPitch * bit));
            m_lamps.append(lamp);
        }
    }

    // The legend starts 120 twips below sixteen lamp rows: 360 + 240 * 16 + 120 = 4320 twips.
    constexpr int LegendTop = FirstLampTop + LampPitch * 16 + 120;
    auto* recent = new QLabel(QStringLiteral("Code 1 is the most recent."), this);
    recent->setObjectName(QStringLiteral("Label2"));
    recent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label starts 30 twips higher and is 60 twips taller than a lamp, so its centred text
    // lines up with the legend lamp at LegendTop.
    recent->setGeometry(TwipsRect(CaptionLeft, LegendTop - 30, CaptionWidth, LampSize + 60));
    auto* legendLamp = new AlarmLamp(QStringLiteral("Alarm colour"), this);
    legendLamp->setObjectName(QStringLiteral("RedSquare128"));
    legendLamp->move(Twips(FirstLampLeft), Twips(LegendTop));
    auto* legendText = new QLabel(QStringLiteral("indicates an alarm."), this);
    legendText->setObjectName(QStringLiteral("Label3"));
    legendText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    constexpr int LegendTextLeft = FirstLampLeft + LampSize + 60;
    legendText->setGeometry(TwipsRect(LegendTextLeft, LegendTop - 30, WindowWidth - LegendTextLeft - 60, LampSize + 60));
    // Each legend label gets its own font, shrunk until its text fits its own width.
    for (QLabel* l : {recent, legendText})
        l->setFont(FittedFont(font(), {l->text()}, l->width()));

    // 4320 + 255 + 240 = 4815 twips, so the buttons end at 5190, inside the 5385-twip window.
    constexpr int ButtonTop = LegendTop + LampSize + 240;
    constexpr int ButtonWidth = 1500;
    constexpr int ButtonHeight = 375;
    // Two 1500-twip buttons with a 120-twip gap are centred: (4515 - 3000 - 120) / 2 = 697 twips
    // after integer division.
    constexpr int ButtonsLeft = (WindowWidth - 2 * ButtonWidth - 120) / 2;
    m_clear = MakeButton(this, QStringLiteral("ClearHistory"), QStringLiteral("Clear History"));
    m_clear->setGeometry(TwipsRect(ButtonsLeft, ButtonTop, ButtonWidth, ButtonHeight));
    connect(m_clear, &QPushButton::clicked, this, &AlarmHistory::ClearHistory_Click);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("OK"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setDefault(true);
    m_close->setGeometry(TwipsRect(ButtonsLeft + ButtonWidth + 120, ButtonTop, ButtonWidth, ButtonHeight));
    connect(m_close, &QPushButton::clicked, this, &AlarmHistory::OK_Click);
}

AlarmLamp* AlarmHistory::lamp(int code, int bit) const
{
    // QList::value gives a null pointer for an index outside the list, rather than failing as at()
    // would.
    return m_lamps.value(16 * (code - 1) + bit);
}

void AlarmHistory::DispAlarmHistory(const QByteArray& reply)
{
    for (int word = 0; word < AlarmWord::kHistoryWords; ++word) {
        const int value = AlarmWord::historyWord(reply, word);
        for (int bit = 0; bit < AlarmWord::kBits; ++bit)
            m_lamps.at(16 * word + bit)->setFill(AlarmWord::isSet(value, bit) ? AlarmLamp::red()
                                                                               : AlarmLamp::lightGrey());
    }
}

void AlarmHistory::ClearHistory_Click()
{
    QByteArray reply;
    // The lamps are redrawn only when the clear succeeded; otherwise they keep what they showed
    // before.
    if (m_faults.ClearHistory(reply))
        DispAlarmHistory(reply);
}

void AlarmHistory::OK_Click()
{
    accept();
}
