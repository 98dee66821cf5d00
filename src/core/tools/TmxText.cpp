/*
 * Splits the drive's TMX text traffic into commands and power-up greetings. A tool passes each
 * received character to PowerUpCapture::feed, and on Complete hands packet() to AnswerPowerUp,
 * which replies and records firmware and model.
 */
#include "TmxText.h"

#include "Configurator.h"
#include "DriveLink.h"
#include "Prompt.h"

namespace {

constexpr quint8 GreetingHeader = 255;
constexpr int GreetingSize = 3;
// Drives of this size class and smaller expect the answer to their greeting.
constexpr int AnsweredModelsBelow = 100;

}  // namespace

QByteArray TmxCommand(const QByteArray& name)
{
    return name + '\r';
}

PowerUpCapture::Result PowerUpCapture::feed(char c)
{
    // Once capturing, any byte is kept, even another 255. The third byte ends the capture, but
    // packet() keeps all three until the next header.
    if (m_capturing) {
        m_packet.append(c);
        if (m_packet.size() < GreetingSize)
            return Result::Held;
        m_capturing = false;
        return Result::Complete;
    }
    if (static_cast<quint8>(c) != GreetingHeader)
        return Result::NotMine;
    m_capturing = true;
    m_packet = QByteArray(1, c);
    return Result::Held;
}

int PowerUpCapture::awaited() const
{
    // After the header alone this gives 3 - 1 = 2.
    return m_capturing ? GreetingSize - static_cast<int>(m_packet.size()) : 0;
}

void PowerUpCapture::reset()
{
    m_capturing = false;
    m_packet.clear();
}

void AnswerPowerUp(DriveLink& link, const QByteArray& packet)
{
    // A short or headerless packet is ignored: nothing is sent or recorded.
    if (packet.size() < GreetingSize || static_cast<quint8>(packet.at(0)) != GreetingHeader)
        return;
    const int firmware = static_cast<quint8>(packet.at(1));
    const int model = static_cast<quint8>(packet.at(2));
    // Model code 42 gets "00" and code 120 gets nothing. The beep and the recorded version happen
    // either way.
    if (model < AnsweredModelsBelow)
        link.WriteText("00");
    Configurator& cfg = link.configurator();
    cfg.prompt().beep();
    ProgramState& st = cfg.state();
    st.FirmwareVersion = DriveLink::FirmwareFromCode(firmware);
    st.DriveModelCode = static_cast<std::int16_t>(model);
    cfg.setDriveVersion(DriveLink::VersionText(st.FirmwareVersion));
}
