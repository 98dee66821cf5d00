/*
 * Describes the sixteen bits of the alarm word from one table, where row i holds bit i's caption
 * for each window and whether it counts toward the fault mask. The functions only read that table:
 * caption picks the column for a view, lampCount and faultMask are built from it, and historyWord
 * reads words out of a raw alarm history reply.
 */
#include "AlarmWord.h"

#include <array>

namespace {

// bit i of the alarm word is row i.
constexpr std::array<AlarmBit, AlarmWord::kBits> kAlarmBits{{
    {"motor stalled", "motor stall", "motor stall", true},
    {"CCW Limit", "CCW Limit", "CCW Limit", false},
    {"CW Limit", "CW Limit", "CW Limit", false},
    {"drive overtemp", "drive overtemp", "over temp", true},
    {"excess regen", "excess regen", "excess regen", true},
    {"over voltage", "over voltage", "over voltage", true},
    {"under voltage", "under voltage", "under voltage", false},
    {"motor short", "over current", "overcurrent", true},
    {"open motor winding", "open motor winding", "open phase", false},
    {"bad encoder", "bad encoder", "bad encoder", true},
    {"comm error", "comm error", "serial comm", false},
    {"save failed", "save failed", "flash memory", false},
    {"move while disabled", "move attempted while disabled", "move while dis", false},
    {"motor resistance error", "motor resistance", "motor ohms", false},
    {nullptr, "reserved", nullptr, true},
    {nullptr, "reserved", nullptr, true},
}};

const AlarmBit& bitInfo(int bit)
{
    // at() throws for an index outside 0..15, so every caller checks the range before calling.
    return kAlarmBits.at(static_cast<std::size_t>(bit));
}

}  // namespace

namespace AlarmWord {

QString caption(AlarmView view, int bit)
{
    if (bit < 0 || bit >= kBits)
        return {};
    const AlarmBit& row = bitInfo(bit);
    // A view that is neither the fault window nor the alarm history reads the status monitor
    // column.
    const char* text = view == AlarmView::FaultWindow    ? row.faultWindow
                       : view == AlarmView::AlarmHistory ? row.alarmHistory
                                                         : row.statusMonitor;
    return text ? QString::fromLatin1(text) : QString();
}

int lampCount(AlarmView view)
{
    int count = 0;
    // Counting stops at the first bit with no caption. The fault window and status monitor give 14
    // because bit 14 is nullptr there, and the alarm history gives 16 because its rows 14 and 15
    // read "reserved".
    while (count < kBits && !caption(view, count).isEmpty())
        ++count;
    return count;
}

int faultMask()
{
    int mask = 0;
    // The flagged bits are 0, 3, 4, 5, 7, 9, 14 and 15, which gives a mask of 49849 (0xC2B9).
    for (int bit = 0; bit < kBits; ++bit)
        if (bitInfo(bit).inFaultMask)
            mask |= 1 << bit;
    return mask;
}

bool raisesFaultWindow(int word)
{
    return (word & faultMask()) != 0;
}

bool isSet(int word, int bit)
{
    return bit >= 0 && bit < kBits && (word & (1 << bit)) != 0;
}

int historyWord(const QByteArray& reply, int index)
{
    if (index < 0 || index >= kHistoryWords)
        return 0;
    auto byteAt = [&reply](int i) { return i < reply.size() ? static_cast<unsigned char>(reply.at(i)) : 0; };
    // Word i takes bytes 2i and 2i+1, high byte first. For example, bytes 0x01 and 0x02 give 258.
    // In a 15-byte reply, word 7 reads its missing low byte as 0.
    return byteAt(2 * index) * 256 + byteAt(2 * index + 1);
}

}  // namespace AlarmWord
