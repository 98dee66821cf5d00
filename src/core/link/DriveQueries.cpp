/*
 * Runs the short drive queries over the DriveLink: each holds an Exchange scope, sends its
 * command, waits with WaitUntil for enough reply text, then cuts those characters from the front
 * of RxText. identify and StoreIdentity turn the two identify characters into the firmware version
 * and model code in the program state. CheckDrive and SilentCheckDrive build on identifyOrTell and
 * differ only in what they set and show afterwards. HexValue decodes the hexadecimal fields of the
 * revision and status replies.
 */
#include "DriveQueries.h"

#include "Configurator.h"
#include "DriveLink.h"
#include "HexDigit.h"
#include "Prompt.h"
#include "SerialPort.h"
#include "Wait.h"

namespace {

constexpr double ShortTimeout = 0.5;
constexpr double LongTimeout = 1.0;

const QString kNotResponding =
    QStringLiteral("The drive is not responding.  Is it connected to the right port and turned on?");

// The model codes the start-up presence test answers true for.
bool isStartupModel(int code)
{
    return code == 9 || code == 18 || (code >= 30 && code <= 40) || code == 109 || code == 118;
}

}  // namespace

DriveQueries::DriveQueries(DriveLink& link) : m_link(link) {}

int DriveQueries::HexValue(const QString& text)
{
    quint32 value = 0;
    int digits = 0;
    for (const QChar c : text) {
        const int d = HexDigit(c);
        // Reading stops at the first non-hex character and after eight digits, so the value always
        // fits 32 bits.
        if (d < 0 || digits == 8)
            break;
        value = value * 16 + static_cast<quint32>(d);
        ++digits;
    }
    // With four digits or fewer the sign comes from bit 15: "FFFF" is 65535, which becomes -1
    // through int16. With five to eight digits the sign comes from bit 31.
    if (digits <= 4)
        return static_cast<std::int16_t>(static_cast<quint16>(value));
    return static_cast<std::int32_t>(value);
}

bool DriveQueries::identify(bool clearFirst, double seconds, QString* id)
{
    QString& rx = m_link.RxText();
    if (clearFirst)
        rx.clear();
    m_link.WriteText("C");
    id->clear();
    // On time-out the partial reply stays in the reply text and *id stays empty.
    if (!WaitUntil([&rx] { return rx.size() >= 2; }, seconds))
        return false;
    *id = rx.left(2);
    rx.remove(0, 2);
    StoreIdentity(*id);
    return true;
}

bool DriveQueries::identifyOrTell(const QString& title, QString* id)
{
    if (identify(true, ShortTimeout, id))
        return true;
    m_link.configurator().prompt().ask(title, kNotResponding, Prompt::Icon::Question, Prompt::Buttons::Ok);
    return false;
}

void DriveQueries::StoreIdentity(const QString& id)
{
    ProgramState& st = m_link.configurator().state();
    // The first character's code goes through FirmwareFromCode. The second character's code is the
    // model code as it stands.
    st.FirmwareVersion = DriveLink::FirmwareFromCode(id.at(0).unicode());
    st.DriveModelCode = static_cast<std::int16_t>(id.at(1).unicode());
}

QString DriveQueries::CheckDrive(bool* answered)
{
    if (answered)
        *answered = false;
    DriveLink::Exchange exchange(m_link);
    if (!exchange)
        return {};
    QString id;
    if (!identifyOrTell(CheckDriveTitle(), &id))
        return {};
    if (answered)
        *answered = true;
    Configurator& cfg = m_link.configurator();
    const ProgramState& st = cfg.state();
    cfg.setDriveVersion(DriveLink::VersionText(st.FirmwareVersion) + GetMinorRev());
    if (!IsListedModel(st.DriveModelCode))
        return {};
    // Listed model codes 41..46 select model list rows 0..5.
    m_link.selectModelRow(st.DriveModelCode - 41);
    return id;
}

QString DriveQueries::SilentCheckDrive(bool* answered)
{
    if (answered)
        *answered = false;
    DriveLink::Exchange exchange(m_link);
    if (!exchange)
        return {};
    QString id;
    if (!identifyOrTell(SilentCheckDriveTitle(), &id))
        return {};
    if (answered)
        *answered = true;
    Configurator& cfg = m_link.configurator();
    if (!IsListedModel(cfg.state().DriveModelCode)) {
        cfg.setDriveVersion(QString());
        return {};
    }
    return id;
}

bool DriveQueries::DriveStillThere()
{
    DriveLink::Exchange exchange(m_link);
    if (!exchange)
        return false;
    QString id;
    // The reply text is not cleared here, so characters already waiting count toward the two.
    if (!identify(false, LongTimeout, &id))
        return false;
    return isStartupModel(m_link.configurator().state().DriveModelCode);
}

QString DriveQueries::GetMinorRev()
{
    DriveLink::Exchange exchange(m_link);
    if (!exchange)
        return {};
    QString& rx = m_link.RxText();
    m_link.Write2Bytes(121, 142);
    if (!WaitUntil([&rx] { return rx.size() >= 4; }, ShortTimeout)) {
        // A partial reply is dropped so it is not read as part of a later reply.
        rx.clear();
        return {};
    }
    // Only the third and fourth characters are read, as a hex byte. For example, "xx6B" gives 107,
    // which is stored as 'k'.
    const int code = HexValue(rx.mid(2, 2));
    QString& minor = m_link.configurator().state().MinorRev;
    minor = QString(QChar(static_cast<char16_t>(code & 0xFF)));
    rx.remove(0, 4);
    return QLatin1Char(' ') + minor;
}

int DriveQueries::GetServoStatus()
{
    // A closed port gives 0 without starting an exchange, which keeps it apart from the -1 of an
    // unanswered query.
    if (!m_link.port().isOpen())
        return 0;
    DriveLink::Exchange exchange(m_link);
    if (!exchange)
        return -1;
    QString& rx = m_link.RxText();
    rx.clear();
    m_link.Write2Bytes(121, 128);
    if (!WaitUntil([&rx] { return rx.size() >= 4; }, LongTimeout))
        return -1;
    const QString status = rx.left(4);
    rx.clear();
    return HexValue(status);
}
